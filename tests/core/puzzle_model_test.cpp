#include "puzzle_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ansi.h"
#include "field_puzzle_view.h"
#include "recording_view.h"

namespace cluewright {
namespace {

using Guesses = std::map<char, std::u16string>;

int Index(char letter) { return letter - 'A'; }

// The letters whose label and box are enabled, as a string "ABC...".
std::string EnabledLetters(const FieldPuzzleView& view) {
  std::string letters;
  for (int i = 0; i < kLetterCount; ++i) {
    if (view.letter(i).box_enabled) letters.push_back(static_cast<char>('A' + i));
  }
  return letters;
}

// Every letter's label, box and colour agree with its availability. An unavailable box holds
// no guess unless one was set after the clue, as a Load does.
void ExpectLetterControlsConsistent(const FieldPuzzleView& view, bool unavailable_empty = true) {
  for (int i = 0; i < kLetterCount; ++i) {
    const auto& letter = view.letter(i);
    SCOPED_TRACE(std::string(1, static_cast<char>('A' + i)));
    EXPECT_EQ(letter.label_enabled, letter.box_enabled);
    EXPECT_EQ(letter.back_color, letter.box_enabled ? kTextBoxBackground : kButtonFace);
    if (unavailable_empty && !letter.box_enabled) {
      EXPECT_EQ(letter.text, u"");
    }
  }
}

void TypeGuesses(FieldPuzzleView& view, const Guesses& guesses) {
  for (const auto& [letter, text] : guesses) view.SetLetterText(Index(letter), text);
}

struct PuzzleCase {
  const char* name;
  std::u16string clue;
  Guesses guesses;
  std::u16string solution;
  std::string available;
};

class PuzzleCaseTest : public ::testing::TestWithParam<PuzzleCase> {};

TEST_P(PuzzleCaseTest, RendersAndEnablesTheClueLetters) {
  const PuzzleCase& row = GetParam();
  FieldPuzzleView view;
  view.SetClueText(row.clue);
  TypeGuesses(view, row.guesses);

  EXPECT_EQ(view.solution(), row.solution);
  EXPECT_EQ(EnabledLetters(view), row.available);
  EXPECT_EQ(view.title(), row.clue.empty() && row.guesses.empty() ? kTitlePlain : kTitleNotSaved);
  ExpectLetterControlsConsistent(view, /*unavailable_empty=*/false);

  // Every guess set at once renders as the guesses typed one by one.
  FieldPuzzleView at_once;
  at_once.SetClueText(row.clue);
  std::array<std::u16string, kLetterCount> texts;
  for (const auto& [letter, text] : row.guesses) texts[Index(letter)] = text;
  at_once.SetLetterTexts(texts);
  EXPECT_EQ(at_once.solution(), view.solution());
  EXPECT_EQ(at_once.title(), view.title());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PuzzleCaseTest,
    ::testing::Values(
        PuzzleCase{"GuessedAndUnguessed", u"Ab, c!", {{'A', u"t"}}, u"t_, _!", "ABC"},
        PuzzleCase{"BothCasesTakeCapitalGuess", u"qQ", {{'Q', u"T"}}, u"TT", "Q"},
        PuzzleCase{"BothCasesTakeSmallGuess", u"qQ", {{'Q', u"t"}}, u"tt", "Q"},
        PuzzleCase{"SpaceGuessIsNotUnderscore", u"ab", {{'A', u" "}}, u" _", "AB"},
        PuzzleCase{"LongGuessGrowsSolution", u"a-A", {{'A', u"th"}}, u"th-th", "A"},
        PuzzleCase{"GuessMayBeItsOwnLetter", u"zz", {{'Z', u"z"}}, u"zz", "Z"},
        PuzzleCase{"SharedGuess", u"XY", {{'X', u"e"}, {'Y', u"e"}}, u"ee", "XY"},
        PuzzleCase{"UnderscoreGuess", u"M", {{'M', u"_"}}, u"_", "M"},
        PuzzleCase{"NonAsciiGuess", u"e", {{'E', u"\u00E9"}}, u"\u00E9", "E"},
        PuzzleCase{"LetterAtAlphabetEdges", u"@AZ[`az{", {}, u"@__[`__{", "AZ"},
        PuzzleCase{"NonLettersCopied", u"0 9_.\t\r\n\r\n\"'", {}, u"0 9_.\t\r\n\r\n\"'", ""},
        PuzzleCase{"LineBreaksKept", u"a\r\nb\nc", {{'B', u"x"}}, u"_\r\nx\n_", "ABC"},
        // Characters that other upper-casing rules or a best-fit conversion would turn into
        // cipher letters: dotless i, long s, fullwidth A, Kelvin sign.
        PuzzleCase{
            "LookAlikesCopied", u"\u0131\u017F\uFF21\u212A", {}, u"\u0131\u017F\uFF21\u212A", ""},
        PuzzleCase{"AccentedLettersCopied",
                   u"\u00E9\u00C9\u0160\u0178\u00FF",
                   {{'E', u"x"}, {'S', u"x"}, {'Y', u"x"}},
                   u"\u00E9\u00C9\u0160\u0178\u00FF",
                   ""},
        PuzzleCase{"SurrogatePairCopied", u"a\U0001F600", {}, u"_\U0001F600", "A"},
        PuzzleCase{"EmptyClue", u"", {}, u"", ""},
        // A guess for a letter outside the clue can be set (as Load does) but takes no part.
        PuzzleCase{"GuessOutsideClueUnused", u"ab", {{'C', u"x"}}, u"__", "AB"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PuzzleModelTest, RemovingLastOccurrenceDropsGuessUntilLetterReturns) {
  FieldPuzzleView view;
  view.SetClueText(u"XY x");
  TypeGuesses(view, {{'X', u"a"}, {'Y', u"b"}});
  ASSERT_EQ(view.solution(), u"ab a");

  view.SetClueText(u"XY");
  EXPECT_EQ(view.letter(Index('X')).text, u"a") << "one X remains";

  view.SetClueText(u"Y");
  EXPECT_EQ(view.solution(), u"b");
  EXPECT_EQ(EnabledLetters(view), "Y");
  EXPECT_EQ(view.letter(Index('X')).text, u"");
  EXPECT_EQ(view.letter(Index('Y')).text, u"b");
  ExpectLetterControlsConsistent(view);

  view.SetClueText(u"Yx");
  EXPECT_EQ(EnabledLetters(view), "XY");
  EXPECT_EQ(view.letter(Index('X')).text, u"");
  EXPECT_EQ(view.solution(), u"b_");
  ExpectLetterControlsConsistent(view);
}

TEST(PuzzleModelTest, LetterEditRendersButLeavesAvailabilityAlone) {
  FieldPuzzleView view;
  view.SetClueText(u"ab");
  view.SetTitle(std::u16string(kTitleSaved));

  view.SetLetterText(Index('Z'), u"q");
  EXPECT_EQ(view.title(), kTitleNotSaved);
  EXPECT_FALSE(view.letter(Index('Z')).box_enabled);
  EXPECT_EQ(view.letter(Index('Z')).text, u"q") << "a disabled box may hold text after a Load";

  view.SetLetterText(Index('B'), u"e");
  EXPECT_EQ(view.solution(), u"_e");
  EXPECT_EQ(EnabledLetters(view), "AB");
}

class ClearTest : public ::testing::TestWithParam<std::pair<const char*, std::u16string>> {};

TEST_P(ClearTest, EmptiesEverythingAndSetsPlainTitle) {
  FieldPuzzleView view;
  view.SetClueText(GetParam().second);
  // Z is outside either clue: it holds text only as a Load can leave it.
  TypeGuesses(view, {{'A', u"t"}, {'Z', u"q"}});
  view.SetTitle(std::u16string(kTitleSaved));

  view.model().ClearPuzzle();

  EXPECT_EQ(view.GetClueText(), u"");
  EXPECT_EQ(view.solution(), u"");
  EXPECT_EQ(EnabledLetters(view), "");
  EXPECT_EQ(view.title(), kTitlePlain);
  ExpectLetterControlsConsistent(view);
}

INSTANTIATE_TEST_SUITE_P(FromState, ClearTest,
                         ::testing::Values(std::pair{"CluePresent", std::u16string(u"An ape")},
                                           std::pair{"ClueAlreadyEmpty", std::u16string()}),
                         [](const auto& row) { return std::string(row.param.first); });

// Builds the expected call log for one pass of the letter update.
class ExpectedLog {
 public:
  std::vector<std::string> calls;

  ExpectedLog& Add(std::string call) {
    calls.push_back(std::move(call));
    return *this;
  }
  ExpectedLog& Available(char letter) {
    const std::string l(1, letter);
    return Add("SetLetterLabelEnabled(" + l + ",1)")
        .Add("SetLetterBoxEnabled(" + l + ",1)")
        .Add("SetLetterBoxBackColor(" + l + ",5)");
  }
  ExpectedLog& Unavailable(char letter) { return Disable(letter, false); }
  // Emptying a box that held text reports LetterChanged nested inside the set; being nested,
  // it leaves the render to the outermost report.
  ExpectedLog& Dropped(char letter) { return Disable(letter, true); }

 private:
  ExpectedLog& Disable(char letter, bool held_text) {
    const std::string l(1, letter);
    Add("SetLetterLabelEnabled(" + l + ",0)").Add("SetLetterBoxEnabled(" + l + ",0)");
    Add("SetLetterText(" + l + ",)");
    if (held_text) Add("SetTitle(Cluewright (not saved))");
    return Add("SetLetterBoxBackColor(" + l + ",15)");
  }
};

TEST(PuzzleModelOrderTest, ClueEditNestsLetterReportsInsideTheUpdate) {
  testing::RecordingView view;
  view.SetClueText(u"Ab c");
  TypeGuesses(view, {{'A', u"x"}, {'B', u"y"}, {'C', u"z"}});
  view.calls.clear();

  view.SetClueText(u"b.");

  ExpectedLog expected;
  expected.Add("SetClueText(b.)");
  expected.Dropped('A').Available('B').Dropped('C');
  for (char l = 'D'; l <= 'Z'; ++l) expected.Unavailable(l);
  expected.Add("SetTitle(Cluewright (not saved))").Add("SetSolutionText(y.)");
  EXPECT_EQ(view.calls, expected.calls);
}

// Only the last render of an edit is ever seen; each nested one would cost a whole render.
TEST(PuzzleModelOrderTest, EachEditRendersOnceHoweverManyGuessesItDrops) {
  testing::RecordingView view;
  view.SetClueText(u"The quick brown fox jumps over the lazy dog");
  for (int i = 0; i < kLetterCount; ++i) view.SetLetterText(i, u"x");
  const auto renders = [&] {
    const auto n = std::count_if(view.calls.begin(), view.calls.end(),
                                 [](const auto& call) { return call.starts_with("SetSolution"); });
    view.calls.clear();
    return n;
  };
  renders();

  view.SetClueText(u"eee E");  // drops 25 guesses
  EXPECT_EQ(renders(), 1);
  EXPECT_EQ(view.solution(), u"xxx x");
  view.SetLetterText(Index('E'), u"y");
  EXPECT_EQ(renders(), 1);
  view.model().ClearPuzzle();  // the clue's reaction renders; the boxes are already empty
  EXPECT_EQ(renders(), 1);
  EXPECT_EQ(view.solution(), u"");
}

// The listener hears of an edit once, after its nested reactions and its render, and whether the
// clue was part of it.
TEST(PuzzleModelOrderTest, TheListenerIsToldOncePerEditAfterItsRender) {
  struct Listener : PuzzleEditListener {
    explicit Listener(const FieldPuzzleView& v) : view(v) {}
    void PuzzleEdited(bool clue_changed) override {
      heard.push_back({clue_changed, view.solution()});
    }
    const FieldPuzzleView& view;
    std::vector<std::pair<bool, std::u16string>> heard;
  };
  FieldPuzzleView view;
  view.SetClueText(u"ABC");
  view.SetLetterText(Index('A'), u"x");
  view.SetLetterText(Index('B'), u"y");
  Listener listener(view);
  view.model().SetEditListener(&listener);

  view.SetClueText(u"C");  // drops two guesses, nested
  view.SetLetterText(Index('C'), u"z");
  const std::vector<std::pair<bool, std::u16string>> expected{{true, u"_"}, {false, u"z"}};
  EXPECT_EQ(listener.heard, expected);
  view.model().SetEditListener(nullptr);
}

TEST(PuzzleModelOrderTest, ClearRunsClueReactionThenEmptiesEachBox) {
  testing::RecordingView view;
  view.SetClueText(u"a");
  TypeGuesses(view, {{'A', u"x"}, {'Z', u"q"}});
  view.calls.clear();

  view.model().ClearPuzzle();

  ExpectedLog expected;
  expected.Add("SetClueText()");
  expected.Dropped('A');
  for (char l = 'B'; l <= 'Y'; ++l) expected.Unavailable(l);
  expected.Dropped('Z').Add("SetTitle(Cluewright (not saved))").Add("SetSolutionText()");
  for (char l = 'A'; l <= 'Z'; ++l) expected.Add("SetLetterText(" + std::string(1, l) + ",)");
  expected.Add("SetTitle(Cluewright)");
  EXPECT_EQ(view.calls, expected.calls);
}

// A view with fixed guesses that reports nothing, to drive the model's routines one by one
// and count how often it reads.
class FixedView : public PuzzleView {
 public:
  std::u16string clue;
  std::array<std::u16string, kLetterCount> guesses;
  std::array<bool, kLetterCount> enabled{};
  std::array<Color, kLetterCount> back_colors{};
  Color window_color = kButtonFace;
  std::u16string solution;
  mutable int clue_reads = 0;
  mutable int guess_reads = 0;

  std::u16string GetClueText() const override {
    ++clue_reads;
    return clue;
  }
  void SetClueText(const std::u16string& text) override { clue = text; }
  std::u16string GetLetterText(int index) const override {
    ++guess_reads;
    return guesses.at(index);
  }
  void SetLetterText(int, const std::u16string&) override {}
  void SetLetterLabelEnabled(int, bool) override {}
  void SetLetterBoxEnabled(int index, bool flag) override { enabled.at(index) = flag; }
  void SetLetterBoxBackColor(int index, Color color) override { back_colors.at(index) = color; }
  Color GetWindowBackColor() const override { return window_color; }
  void SetSolutionText(const std::u16string& text) override { solution = text; }
  void SetTitle(const std::u16string&) override {}
};

// Availability goes through the 8-bit code, translation through the letter itself; for every
// code unit they must name the same letter, and exactly the 52 ASCII letters name one.
TEST(PuzzleModelTest, AvailabilityAndTranslationAgreeForEveryCodeUnit) {
  FixedView view;
  for (int i = 0; i < kLetterCount; ++i) view.guesses[i] = {u'\u2460', static_cast<char16_t>(i)};
  PuzzleModel model(view);

  int letters = 0;
  for (char32_t u = 0; u <= 0xFFFF; ++u) {
    const auto c = static_cast<char16_t>(u);
    view.clue.assign(1, c);
    model.UpdateLetterBoxes();

    int available = -1;
    for (int i = 0; i < kLetterCount; ++i) {
      if (!view.enabled[i]) continue;
      ASSERT_EQ(available, -1) << "two letters for code unit " << static_cast<unsigned>(u);
      available = i;
    }
    const std::u16string expected = available < 0 ? std::u16string(1, c) : view.guesses[available];
    ASSERT_EQ(model.TranslateChar(c), expected) << "code unit " << static_cast<unsigned>(u);
    if (available >= 0) {
      ++letters;
      ASSERT_EQ(platform::AnsiUpper(c), u'A' + available);
    }
  }
  EXPECT_EQ(letters, 52);
}

// The window may have a colour of its own; an unavailable box must blend into it.
TEST(PuzzleModelTest, UnavailableBoxTakesWindowColour) {
  FixedView view;
  view.window_color = 0x00336699;
  view.clue.assign(1, u'b');
  PuzzleModel model(view);
  model.UpdateLetterBoxes();
  EXPECT_EQ(view.back_colors[Index('B')], kTextBoxBackground);
  EXPECT_EQ(view.back_colors[Index('A')], 0x00336699u);
  EXPECT_EQ(view.back_colors[Index('Z')], 0x00336699u);
}

TEST(PuzzleModelTest, RenderReadsClueAndGuessesOncePerRender) {
  FixedView view;
  view.clue.assign(5000, u'e');
  PuzzleModel model(view);
  model.RenderSolution();
  EXPECT_EQ(view.clue_reads, 1);
  EXPECT_LE(view.guess_reads, kLetterCount);
  EXPECT_EQ(view.solution, std::u16string(5000, u'_'));
}

// The per-character algorithm itself: one TranslateChar per clue character, appended.
std::u16string ReferenceRender(const PuzzleModel& model, const std::u16string& clue) {
  std::u16string out;
  for (char16_t c : clue) out += model.TranslateChar(c);
  return out;
}

// ASCII-only clues and clues with other characters, guesses of one character and of several.
constexpr std::u16string_view kAsciiChars =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ   ,.;:!?'\"-_0123456789\n\r\t@[`{~";
constexpr std::u16string_view kOtherChars =
    u"\u00E9\u00C9\u0160\u0178\u0131\u017F\uFF21\u212A\u20AC\u4E2D\U0001F600";

class RandomPuzzles {
 public:
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  std::u16string Text(std::size_t length, std::u16string_view chars) {
    std::u16string text(length, u' ');
    for (char16_t& c : text) c = chars[Pick(chars.size())];
    return text;
  }

 private:
  std::mt19937 rng_{20260101};
};

TEST(PuzzleModelTest, RenderMatchesPerCharacterAlgorithmOnRandomPuzzles) {
  const std::u16string all_chars = std::u16string(kAsciiChars) + std::u16string(kOtherChars);
  const std::vector<std::u16string> single_units = {
      u"",       u"",       u"a", u"E",      u" ",      u"_",
      u"\u00E9", u"\u4E2D", u"z", u"\uFFFF", u"\u0100", std::u16string(1, u'\0')};
  std::vector<std::u16string> any_guesses = single_units;
  any_guesses.insert(any_guesses.end(), {u"th", u"xyz", u"\r\n", u"\U0001F600"});

  RandomPuzzles random;
  for (int trial = 0; trial < 400; ++trial) {
    const bool ascii_only = trial % 2 == 0;
    const auto& pool = (trial / 2) % 2 == 0 ? single_units : any_guesses;
    const std::u16string clue = random.Text(random.Pick(300), ascii_only ? kAsciiChars : all_chars);
    FieldPuzzleView view;
    view.SetClueText(clue);
    for (int i = 0; i < kLetterCount; ++i) view.SetLetterText(i, pool[random.Pick(pool.size())]);

    view.model().RenderSolution();
    ASSERT_EQ(view.solution(), ReferenceRender(view.model(), clue)) << "trial " << trial;
  }
}

class EveryCodeUnitTest : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(EveryCodeUnitTest, RenderMatchesPerCharacterAlgorithm) {
  std::u16string clue;
  for (char32_t u = 0; u <= 0xFFFF; ++u) clue.push_back(static_cast<char16_t>(u));
  FieldPuzzleView view;
  view.SetClueText(clue);
  // Guesses whose high and low bytes differ, so a byte taken from the wrong letter shows.
  for (int i = 0; i < kLetterCount; ++i) {
    view.SetLetterText(i, {static_cast<char16_t>(0x4E00 + i * 0x101)});
  }
  view.SetLetterText(Index('Q'), u"");
  if (GetParam().second) view.SetLetterText(Index('K'), u"kk");

  view.model().RenderSolution();
  EXPECT_TRUE(view.solution() == ReferenceRender(view.model(), clue));
}

INSTANTIATE_TEST_SUITE_P(Guesses, EveryCodeUnitTest,
                         ::testing::Values(std::pair{"OneCharacterEach", false},
                                           std::pair{"OneLongGuess", true}),
                         [](const auto& row) { return std::string(row.param.first); });

// A few letters hidden at random places among many other characters; the reference is the
// per-character availability rule.
TEST(PuzzleModelTest, AvailabilityMatchesPerCharacterRuleOnRandomClues) {
  std::u16string non_letters;
  for (char16_t c : std::u16string(kAsciiChars) + std::u16string(kOtherChars)) {
    if (platform::AnsiUpper(c) < u'A' || platform::AnsiUpper(c) > u'Z') non_letters.push_back(c);
  }
  const std::u16string ascii_non_letters = non_letters.substr(0, non_letters.find(u'\u00E9'));

  FixedView view;
  PuzzleModel model(view);
  RandomPuzzles random;
  for (int trial = 0; trial < 500; ++trial) {
    view.clue = random.Text(random.Pick(300),
                            trial % 2 == 0 ? ascii_non_letters : std::u16string_view(non_letters));
    for (std::size_t n = random.Pick(4); n > 0 && !view.clue.empty(); --n) {
      view.clue[random.Pick(view.clue.size())] = kAsciiChars[random.Pick(52)];
    }
    std::array<bool, kLetterCount> expected{};
    for (char16_t c : view.clue) {
      const int k = platform::AnsiByte(platform::AnsiUpper(c)).value_or('?') - 65;
      if (k >= 0 && k < kLetterCount) expected[k] = true;
    }

    model.UpdateLetterBoxes();
    ASSERT_EQ(view.enabled, expected) << "trial " << trial;
    // A clue edit finds the letters in its render pass, which changes course at a long guess.
    view.enabled = {};
    for (auto& guess : view.guesses) guess = trial % 3 == 0 ? u"th" : u"x";
    model.ClueChanged();
    ASSERT_EQ(view.enabled, expected) << "clue edit, trial " << trial;
  }
}

class LongClueTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongClueTest, RendersInFull) {
  // Each pattern character's expected piece, with B, L and T guessed in more than one way.
  const std::u16string pattern = u"Bold cat, left\n";
  const std::vector<std::u16string> pieces = {u"th", u"o", u"ve",     u"d",      u" ",
                                              u"_",  u"a", u"\u00E9", u",",      u" ",
                                              u"ve", u"e", u"f",      u"\u00E9", u"\n"};
  const std::size_t n = GetParam();
  std::u16string clue;
  std::u16string expected;
  for (std::size_t i = 0; i < n; ++i) {
    clue.push_back(pattern[i % pattern.size()]);
    expected += pieces[i % pattern.size()];
  }

  FieldPuzzleView view;
  view.SetClueText(clue);
  TypeGuesses(view, {{'B', u"th"},
                     {'O', u"o"},
                     {'L', u"ve"},
                     {'D', u"d"},
                     {'A', u"a"},
                     {'T', u"\u00E9"},
                     {'E', u"e"},
                     {'F', u"f"}});

  ASSERT_EQ(view.solution().size(), expected.size());
  EXPECT_TRUE(view.solution() == expected);
  EXPECT_EQ(EnabledLetters(view), "ABCDEFLOT");
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongClueTest, ::testing::Values(32766u, 1000000u),
                         [](const auto& row) { return "Chars" + std::to_string(row.param); });

}  // namespace
}  // namespace cluewright
