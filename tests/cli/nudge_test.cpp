// --reveal, --check, --pattern and the save file, run through the command's own entry point.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "encipher.h"
#include "field_puzzle_view.h"
#include "lexicon.h"
#include "puzzle_file.h"
#include "run_command.h"
#include "temp_folder.h"

namespace cluewright::cli {
namespace {

namespace fs = std::filesystem;
using solver::testing::Encipher;
using solver::testing::kKey;

using testing::Lines;
using testing::Outcome;
using testing::RunWith;

// The cipher letter that the test key gives a plain letter, as "Q=t" names it.
std::string KeyLetter(char plain) {
  // The key is indexed by the capital's place in the alphabet, so plain must be from 'A' to 'Z'; a
  // small letter would read past the 26 entries. The cipher letter comes out as the key holds it
  // and the plain letter in lower case.
  return {kKey[plain - 'A'], '=', static_cast<char>(plain - 'A' + 'a')};
}

// The shape is tested first because && stops at the first failure: only a third character from 'a'
// to 'z' gets as far as KeyLetter, which needs a valid index. The whole pair is then compared, so
// the cipher letter has to be right as well as the plain one.
bool RightByTheKey(const std::string& line) {
  return line.size() == 3 && line[1] == '=' && line[2] >= 'a' && line[2] <= 'z' &&
         KeyLetter(static_cast<char>(line[2] - 'a' + 'A')) == line;
}

// Quips of this test's own; the long ones are answered certain, the short one is not.
const std::string kBoat = "THE LIGHTHOUSE KEEPER PAINTED HIS BOAT BRIGHT YELLOW EVERY SPRING.";

// What the window shows for a plain text whose letters the program filled in: small letters.
std::u16string Filled(const std::string& plain) {
  // Each char becomes one char16_t, which holds for ASCII text only. Spaces, points and anything
  // else outside A to Z pass through as they are, so "A BIG DOG." gives "a big dog.".
  std::u16string text;
  for (const char c : plain)
    text += static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}
// The guess tests name the letters M, G, K and Y of this quip. A guess for a letter that the clue
// lacks is refused as bad usage, so a new text here would have to keep those four.
const std::string kTin = "MY GRANDMOTHER KEEPS HER BUTTONS IN AN OLD COOKIE TIN.";
const std::string kShort = "A BIG DOG.";

// googletest builds a new fixture for each test, so each one starts with a folder of its own and
// no save file. The helpers read and write through LoadPuzzle and SavePuzzle, not through a second
// parser kept in the tests.
class SaveFolder : public ::testing::Test {
 protected:
  static FieldPuzzleView Load(const std::string& path) {
    FieldPuzzleView view;
    LoadPuzzle(view, textfile::SaveTarget{path, ""});
    return view;
  }
  // A save file as the window writes it: the clue and some letter boxes.
  static void SaveWith(const std::string& path, const std::string& clue,
                       const std::vector<std::pair<char, char>>& boxes) {
    FieldPuzzleView view;
    // The iterator pair widens each byte to one char16_t, so clues given here have to be ASCII.
    view.SetClueText(std::u16string(clue.begin(), clue.end()));
    // Boxes are numbered by cipher letter from 0, so 'P' is box 15. The letter goes in with the
    // case it was given, which lets a test tell typed guesses from the solver's lower case.
    for (auto [cipher, text] : boxes) view.SetLetterText(cipher - 'A', std::u16string(1, text));
    SavePuzzle(view, textfile::SaveTarget{path, ""});
  }
  // Binary mode keeps line ends as they are on disk, so two results can be compared byte for byte.
  // A file that cannot be opened reads as an empty string.
  static std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  // Members are initialised in the order of their declaration, and the next two are made from this
  // one, so it has to stay first.
  const test::TempFolder folder_;
  const fs::path dir_ = folder_.path();
  // Only a path: the file comes into being when SaveWith or a run with --to-save writes it.
  const std::string save_ = folder_ / "puzzle.sav";
};

// The first run asks for fewer letters than the clue has, the second for more. The first must give
// exactly the number asked; the second must stop quietly once nothing is left to show.
TEST(Reveal, ShowsOnlyRightLettersAndNeverOnesAlreadyKnown) {
  const std::string clue = Encipher(kBoat);
  const Outcome two = RunWith({"--reveal", "2", clue});
  EXPECT_EQ(two.status, kAnswered) << two.err;
  ASSERT_EQ(Lines(two.out).size(), 2u) << two.out;
  for (const std::string& line : Lines(two.out)) EXPECT_TRUE(RightByTheKey(line)) << line;

  // A hint and a right guess are known already; a wrong guess's letter may be put right.
  const std::string hint = KeyLetter('T'), right = KeyLetter('E');
  // H is in the clue, as in THE, but its cipher letter is guessed as q here. The reveal must still
  // offer the right pair for it.
  const std::string wrong{kKey['H' - 'A'], '=', 'q'};
  // The quip has 19 different letters. T and E are known, which leaves 17 to show, H among them.
  // Asking for 26 is therefore more than can be met, and it must still count as answered.
  const Outcome all =
      RunWith({"--reveal", "26", "--hint", hint, "--guess", right, "--guess", wrong, clue});
  EXPECT_EQ(all.status, kAnswered) << all.err;
  std::set<std::string> shown;
  for (const std::string& line : Lines(all.out)) {
    EXPECT_TRUE(RightByTheKey(line)) << line;
    shown.insert(line);
  }
  EXPECT_FALSE(shown.contains(hint));
  EXPECT_FALSE(shown.contains(right));
  EXPECT_TRUE(shown.contains(KeyLetter('H'))) << all.out;
  EXPECT_EQ(all.err, "");  // every letter the user lacks was shown
}

// The short quip leaves the solver unsure, so the reveal gives nothing instead of a guess. The
// command itself was well formed, hence kNoAnswer and not kBadUsage.
TEST(Reveal, RefusesWhenNothingIsSureEnough) {
  const Outcome o = RunWith({"--reveal", "1", Encipher(kShort)});
  EXPECT_EQ(o.status, kNoAnswer);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("sure enough"), std::string::npos) << o.err;
}

TEST(Check, NamesExactlyTheWrongGuessesWithoutTheirRightLetters) {
  const std::vector<std::string> wrong = {std::string{kKey['G' - 'A'], '=', 'x'},
                                          std::string{kKey['Y' - 'A'], '=', 'e'}};
  // Four guesses arrive in three --guess options, the last of which holds two with a comma between
  // them. M and K are right, G and Y are wrong, which makes the "2 of 4" in the summary.
  const Outcome o = RunWith({"--check", "--guess", KeyLetter('M'), "--guess", wrong[0], "--guess",
                             KeyLetter('K') + "," + wrong[1], Encipher(kTin)});
  EXPECT_EQ(o.status, kNoAnswer) << o.err;
  // The whole output is compared, not searched, so a line that gave away the right letter or
  // mentioned a right guess would fail the test.
  EXPECT_EQ(o.out, wrong[0] + " is wrong\n" + wrong[1] + " is wrong\n2 of 4 guesses are wrong\n");

  // A lone guess has a wording of its own, without a count, and status kAnswered.
  const Outcome right = RunWith({"--check", "--guess", KeyLetter('M'), Encipher(kTin)});
  EXPECT_EQ(right.status, kAnswered) << right.err;
  EXPECT_EQ(right.out, "the guess is right\n");
}

// Status 0 says every guess is right; that is not known yet.
TEST(Check, SaysItCannotTellWhileTheAnswerIsUnsure) {
  // The guess is wrong by the key, yet the command must not say so while the solver is unsure. The
  // reply is a result on the output, not an error, but the status is still kNoAnswer.
  const Outcome o =
      RunWith({"--check", "--guess", std::string{kKey['B' - 'A'], '=', 'z'}, Encipher(kShort)});
  EXPECT_EQ(o.status, kNoAnswer) << o.err;
  EXPECT_EQ(o.out, "cannot tell yet: the solver is not certain of the answer\n");
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. The check is a plain function pointer, so the functions below
// capture nothing.
struct PatternCase {
  const char* name;
  std::vector<std::string> args;
  // What every listed word must satisfy, given the cipher word.
  bool (*fits)(const std::string& word);
  // The number is exact, so a row needs a pattern for which the dictionary has at least this many
  // words.
  std::size_t count;   // lines expected
  const char* listed;  // a word that must be among them, or nullptr
};

// The shape of XLTW: four different letters, none standing for itself. "lift" passes, while "play"
// fails because its l stands where the cipher has L.
bool FourDistinct(const std::string& w) {
  return w.size() == 4 && std::set<char>(w.begin(), w.end()).size() == 4 && w[0] != 'x' &&
         w[1] != 'l' && w[2] != 't' && w[3] != 'w';
}
// The shape of zdqqz: first and last alike, third and fourth alike, three letters in all. "sells"
// passes. The last two places need no test of their own against z and q, since they equal places
// that were tested.
bool ZdqqzShape(const std::string& w) {
  return w.size() == 5 && w[0] == w[4] && w[2] == w[3] && w[0] != w[1] && w[0] != w[2] &&
         w[1] != w[2] && w[0] != 'z' && w[1] != 'd' && w[2] != 'q';
}
// With the hint X=t the first letter is settled; FourDistinct already keeps t out of the other
// three places.
bool StartsWithT(const std::string& w) { return FourDistinct(w) && w[0] == 't'; }
// Used with --allow-self, so a letter may stand for itself here and "the" fits the pattern THE.
bool ThreeDistinct(const std::string& w) {
  return w.size() == 3 && std::set<char>(w.begin(), w.end()).size() == 3;
}
// The same shape without --allow-self: "the" now fails at its first letter.
bool ThreeNoSelf(const std::string& w) {
  return ThreeDistinct(w) && w[0] != 't' && w[1] != 'h' && w[2] != 'e';
}
// The apostrophe counts as a character and keeps its place, so QRS'T needs five characters with
// the mark at index 3. "don't" passes: n and t differ, d is not q and o is not r.
bool Contraction(const std::string& w) {
  return w.size() == 5 && w[3] == '\'' && w[2] != w[4] && w[0] != 'q' && w[1] != 'r';
}

class Pattern : public ::testing::TestWithParam<PatternCase> {};

// Rows without --top expect 20 lines, so they also pin the default length of the list.
TEST_P(Pattern, ListsFittingWordsMostCommonFirst) {
  const PatternCase& c = GetParam();
  const Outcome o = RunWith(c.args);
  EXPECT_EQ(o.status, kAnswered) << o.err;
  const auto lines = Lines(o.out);
  EXPECT_EQ(lines.size(), c.count) << o.out;
  for (const std::string& w : lines) EXPECT_TRUE(c.fits(w)) << w;
  if (c.listed != nullptr) {
    // std::find compares each std::string with the C string by content, so the pointer's own value
    // does not matter.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.listed), lines.end()) << o.out;
  }
  // Most common first, by the solver's own word data.
  const solver::Lexicon& lexicon = test::TestLexicon();
  // Checking each neighbouring pair is enough to prove the whole list is in order. Equal
  // probabilities may stand either way round, hence GE.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // The result of Find goes straight into word(), so each printed line has to be a word in the
    // lexicon's own spelling, apostrophe included.
    EXPECT_GE(lexicon.word(lexicon.Find(lines[i - 1])).log_prob,
              lexicon.word(lexicon.Find(lines[i])).log_prob)
        << lines[i - 1] << " before " << lines[i];
  }
}

// Patterns come in both cases, and the quoted row has curly quotes and a comma around the word.
// Those marks must go while the apostrophe inside stays, so it shares its check with the plain
// QRS'T row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pattern,
    ::testing::Values(
        PatternCase{"TopTwentyByDefault", {"--pattern", "XLTW"}, FourDistinct, 20, nullptr},
        PatternCase{"Repeats", {"--pattern", "zdqqz", "--top", "5"}, ZdqqzShape, 5, nullptr},
        PatternCase{
            "HintNarrows", {"--pattern", "XLTW", "--hint", "X=t"}, StartsWithT, 20, nullptr},
        PatternCase{"SelfAllowed", {"--pattern", "THE", "--allow-self"}, ThreeDistinct, 20, "the"},
        PatternCase{"NoSelf", {"--pattern", "THE", "--top", "100"}, ThreeNoSelf, 100, nullptr},
        PatternCase{"Apostrophe", {"--pattern", "QRS'T", "--top", "3"}, Contraction, 3, nullptr},
        // As the word stands in a clue: the marks around it are no part of its pattern.
        PatternCase{"Punctuation", {"--pattern", "XLTW!"}, FourDistinct, 20, nullptr},
        PatternCase{"QuotedContraction",
                    {"--pattern", "\u201cQRS'T,\u201d", "--top", "3"},
                    Contraction,
                    3,
                    nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SaveFolder, ToSaveWritesTheAnswerThatTheCoreLoadsBack) {
  const std::string clue = Encipher(kBoat);
  // The option stands after the clue here, so options must be accepted in either place.
  const Outcome o = RunWith({clue, "--to-save=" + save_});
  ASSERT_EQ(o.status, kAnswered) << o.err;
  EXPECT_NE(o.out.find("to " + save_), std::string::npos) << o.out;

  const FieldPuzzleView view = Load(save_);
  EXPECT_EQ(view.GetClueText(), std::u16string(clue.begin(), clue.end()));
  // Boxes are indexed by cipher letter, so each plain letter goes through the key first. The seven
  // letters that the quip lacks, such as J, must leave their boxes empty: only letters of the clue
  // are written.
  for (char plain = 'A'; plain <= 'Z'; ++plain) {
    const int cipher = kKey[plain - 'A'] - 'A';
    const bool in_clue = kBoat.find(plain) != std::string::npos;
    EXPECT_EQ(view.GetLetterText(cipher), in_clue ? Filled({plain}) : u"") << plain;
  }
  EXPECT_EQ(view.solution(), Filled(kBoat));
}

// The user's guesses stay as typed, upper case included, as the window keeps them; only the
// revealed letters are the solver's, in lower case as the window reveals them.
TEST_F(SaveFolder, RevealAddsToTheSavedGuessesAndKeepsTheOtherBoxes) {
  const std::string clue = Encipher(kTin);
  const char wrong_box = kKey['Y' - 'A'];
  // One right guess, one wrong, and a box of a letter the clue lacks; one more guess typed.
  SaveWith(save_, clue, {{kKey['M' - 'A'], 'm'}, {wrong_box, 'E'}, {'P', 'Z'}});
  // The result goes to a second file, so what is loaded below can only have come from this run.
  const std::string out = (dir_ / "out.sav").string();
  const Outcome o = RunWith(
      {"--from-save=" + save_, "--reveal", "3", "--guess", KeyLetter('K'), "--to-save=" + out});
  ASSERT_EQ(o.status, kAnswered) << o.err;
  const auto lines = Lines(o.out);
  // Three revealed letters and one line more. It has to be an ASSERT, because the loop below
  // indexes the first three lines.
  ASSERT_EQ(lines.size(), 4u) << o.out;

  const FieldPuzzleView view = Load(out);
  EXPECT_EQ(view.GetClueText(), std::u16string(clue.begin(), clue.end()));
  EXPECT_EQ(view.GetLetterText('P' - 'A'), u"Z");
  int filled = 0;
  for (int i = 0; i < 26; ++i) filled += !view.GetLetterText(i).empty();
  std::set<int> revealed;
  for (int i = 0; i < 3; ++i) {
    // Another ASSERT with a purpose: the next lines read characters 0 and 2, which exist only if
    // the line has the shape "Q=t".
    ASSERT_TRUE(RightByTheKey(lines[i])) << lines[i];
    revealed.insert(lines[i][0] - 'A');
    EXPECT_EQ(view.GetLetterText(lines[i][0] - 'A'), std::u16string(1, lines[i][2]));
  }
  EXPECT_EQ(view.GetLetterText(kKey['M' - 'A'] - 'A'), u"m");
  EXPECT_EQ(view.GetLetterText(kKey['K' - 'A'] - 'A'), u"k");
  // A wrong guess stays unless its letter was revealed.
  EXPECT_EQ(view.GetLetterText(wrong_box - 'A'), revealed.contains(wrong_box - 'A') ? u"y" : u"E");
  // Four guessed boxes, M, Y, K and P, and three revealed ones make 7. If the reveal put the wrong
  // Y box right, it replaced a filled box instead of filling an empty one, so 6 remain.
  EXPECT_EQ(filled, 4 + 3 - static_cast<int>(revealed.contains(wrong_box - 'A')));
}

TEST_F(SaveFolder, FromSaveCountsTheGuessesAsHintsAndChecksThem) {
  const std::string clue = Encipher(kShort);
  // "A BIG DOG." alone reads otherwise; the saved guesses settle it.
  SaveWith(save_, clue, {{kKey['A' - 'A'], 'a'}, {kKey['B' - 'A'], 'B'}, {kKey['D' - 'A'], 'd'}});
  const std::string out = (dir_ / "out.sav").string();
  const Outcome solved = RunWith({"--from-save=" + save_, "--to-save=" + out});
  ASSERT_EQ(solved.status, kAnswered) << solved.err;
  // The printed answer is in capitals throughout; only the saved boxes keep the case in which the
  // user typed. at(0) throws when there is no output, where [0] would read out of bounds.
  EXPECT_EQ(Lines(solved.out).at(0), kShort);
  // The user's guesses as typed, the answer's other letters in lower case.
  const FieldPuzzleView saved = Load(out);
  EXPECT_EQ(saved.GetLetterText(kKey['B' - 'A'] - 'A'), u"B");
  EXPECT_EQ(saved.GetLetterText(kKey['G' - 'A'] - 'A'), u"g");
  // The one text shows both sources: B is as typed, while i, o and g were filled in from the
  // answer.
  EXPECT_EQ(saved.solution(), u"a Big dog.");

  // This replaces the first puzzle in the same file. The check then takes both its clue and its
  // guesses from there, with no --guess on the command line.
  SaveWith(save_, Encipher(kTin), {{kKey['M' - 'A'], 'm'}, {kKey['G' - 'A'], 'x'}});
  const Outcome checked = RunWith({"--check", "--from-save=" + save_});
  const std::string wrong{kKey['G' - 'A'], '=', 'x'};
  // One wrong guess takes "is", where two took "are" in the check above.
  EXPECT_EQ(checked.out, wrong + " is wrong\n1 of 2 guesses is wrong\n");
}

TEST_F(SaveFolder, FailuresLeaveTheSaveFileAsItWas) {
  SaveWith(save_, Encipher(kTin), {{kKey['M' - 'A'], 'm'}});
  const std::string before = Bytes(save_);
  // No answer fits these hints, then a bad hint: neither writes.
  EXPECT_EQ(RunWith({"--hint", "A=X,B=Q,C=J,D=Z", "--to-save=" + save_, "ABCD DCBA"}).status,
            kNoAnswer);
  // The two runs fail at different stages, one for want of an answer and the other on its
  // arguments, as the two statuses show. The file must survive both.
  EXPECT_EQ(RunWith({"--hint", "Q=Q", "--to-save=" + save_, "QRS"}).status, kBadUsage);
  EXPECT_EQ(Bytes(save_), before);
  // Nor is anything left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SaveFolder, FaultsOfTheSavedPuzzleNameTheFile) {
  struct Case {
    std::string clue;
    std::vector<std::pair<char, char>> boxes;
    std::vector<std::string> args;
    const char* message;
  };
  // The table is built inside the test because its arguments contain save_, which is new for each
  // fixture.
  const Case cases[] = {
      {"123 456", {}, {"--from-save=" + save_}, "the clue has no letters"},
      {"QRS QSR", {{'Q', 't'}, {'R', 't'}}, {"--from-save=" + save_}, "Q=T and R=T contradict"},
      {"QRS QSR", {}, {"--check", "--from-save=" + save_}, "no guesses to check"},
  };
  for (const Case& c : cases) {
    SaveWith(save_, c.clue, c.boxes);
    const Outcome o = RunWith(c.args);
    EXPECT_EQ(o.status, kBadUsage) << c.message;
    EXPECT_EQ(o.out, "");
    // Position 0 means that the message begins with the program's name and the file's path, so the
    // user learns that the fault lies in the saved puzzle and not in something typed.
    EXPECT_EQ(o.err.find("cluewright-solve: " + save_ + ": "), 0u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

// Without =FILE the options use the window's save file, as main hands it in; an argument after
// them is the clue, never a file name.
TEST_F(SaveFolder, WithoutAFileItIsTheWindowsSaveFile) {
  const Outcome o = RunWith({"--to-save", Encipher(kBoat)}, "", save_);
  EXPECT_EQ(o.status, kAnswered) << o.err;
  EXPECT_NE(o.out.find("to " + save_), std::string::npos) << o.out;
  EXPECT_EQ(Load(save_).solution(), Filled(kBoat));
  // This reads what the first run saved, so it has to come before SaveWith puts another puzzle in
  // the file.
  EXPECT_EQ(Lines(RunWith({"--from-save"}, "", save_).out).at(0), kBoat);
  // The round trip that the manual shows.
  SaveWith(save_, Encipher(kTin), {});
  // One run both reads and writes the same file, so the puzzle must be loaded before the save
  // replaces it.
  const Outcome reveal = RunWith({"--from-save", "--reveal", "1", "--to-save"}, "", save_);
  EXPECT_EQ(reveal.status, kAnswered) << reveal.err;
  EXPECT_NE(reveal.out.find("to " + save_), std::string::npos) << reveal.out;
}

TEST(Reveal, AnswersAMegabyteClueAndRefusesOneOverTheLimit) {
  // The loop stops at the first size of 1,048,576 bytes or more, less than one quip beyond it. The
  // repeats bring in no new letters, so the key stays the same and only the length is put to the
  // test.
  std::string clue;
  while (clue.size() < (1 << 20)) clue += Encipher(kBoat) + " ";
  const Outcome o = RunWith({"--reveal", "1"}, clue);
  EXPECT_EQ(o.status, kAnswered) << o.err;
  EXPECT_TRUE(RightByTheKey(Lines(o.out).at(0))) << o.out;

  // 4,194,305 bytes, one more than the limit of 4 MiB, so the refusal is tested right at its edge.
  const Outcome over = RunWith({"--reveal", "1"}, std::string((4 << 20) + 1, 'Q'));
  EXPECT_EQ(over.status, kBadUsage);
  EXPECT_EQ(over.err, "cluewright-solve: the clue is longer than 4 MiB\n");
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* message;
  // googletest finds this by argument-dependent lookup and prints the row's name when a case
  // fails, in place of the struct's raw bytes.
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class RefusesBadNudge : public ::testing::TestWithParam<BadCase> {};

TEST_P(RefusesBadNudge, OneLineAndStatus) {
  const BadCase& c = GetParam();
  const Outcome o = RunWith(c.args);
  EXPECT_EQ(o.status, c.status);
  EXPECT_EQ(o.out, "");
  // A usage error is one line, with no help text after it.
  ASSERT_EQ(Lines(o.err).size(), 1u) << o.err;
  // rfind with position 0 looks only at the start, so this is a prefix test.
  EXPECT_EQ(o.err.rfind("cluewright-solve: ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
}

// In PatternBadUtf8 the byte C3 opens a two-byte sequence, but "(" cannot continue it. That is the
// fourth byte counting from 1, hence "byte 4". PatternWithoutWords has 21 different letters, a
// valid pattern that no word fits, so its status is kNoAnswer.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesBadNudge,
    ::testing::Values(
        BadCase{"RevealZero", {"--reveal", "0", "QRS"}, kBadUsage, "from 1 to 26"},
        BadCase{"RevealWord", {"--reveal", "all", "QRS"}, kBadUsage, "from 1 to 26"},
        BadCase{"TwoModes", {"--reveal", "1", "--check", "QRS"}, kBadUsage, "choose one"},
        BadCase{"CheckWithoutGuesses", {"--check", "QRS"}, kBadUsage, "--check needs guesses"},
        BadCase{"GuessAlone", {"--guess", "Q=T", "QRS"}, kBadUsage, "--guess goes with"},
        BadCase{"MalformedGuess", {"--check", "--guess", "QT", "QRS"}, kBadUsage, "malformed"},
        BadCase{
            "GuessLetterAbsent", {"--check", "--guess", "Z=T", "QRS"}, kBadUsage, "no letter Z"},
        BadCase{"TwoGuessesOneLetter",
                {"--check", "--guess", "Q=T,Q=A", "QRS"},
                kBadUsage,
                "two guesses for the letter Q"},
        BadCase{"TopWithReveal", {"--reveal", "1", "--top", "2", "QRS"}, kBadUsage, "--top goes"},
        BadCase{"PatternNotAWord", {"--pattern", "AB1"}, kBadUsage, "one cipher word"},
        BadCase{"PatternTwoWords", {"--pattern", "AB CD"}, kBadUsage, "one cipher word"},
        BadCase{"PatternLoneApostrophe", {"--pattern", "'"}, kBadUsage, "one cipher word"},
        BadCase{"PatternPunctuationOnly", {"--pattern", "?!"}, kBadUsage, "one cipher word"},
        BadCase{"PatternHyphenInside", {"--pattern", "AB-CD"}, kBadUsage, "one cipher word"},
        BadCase{"PatternBadUtf8", {"--pattern", "AB\xC3("}, kBadUsage, "invalid UTF-8 at byte 4"},
        BadCase{"PatternAndClue", {"--pattern", "ABC", "QRS"}, kBadUsage, "not both"},
        BadCase{
            "PatternHintAbsent", {"--pattern", "ABC", "--hint", "Q=T"}, kBadUsage, "no letter Q"},
        BadCase{"PatternWithoutWords",
                {"--pattern", "ABCDEFGHIJKLMNOPQRSTU"},
                kNoAnswer,
                "no dictionary word"},
        BadCase{"FromSaveAndClue", {"--from-save", "--check", "QRS"}, kBadUsage, "not both"},
        BadCase{"ToSaveWithCheck",
                {"--check", "--guess", "Q=T", "--to-save=x.sav", "QRS"},
                kBadUsage,
                "--to-save goes with"},
        BadCase{"BatchAndReveal", {"--batch", "q.tsv", "--reveal", "1"}, kBadUsage, "--batch goes"},
        BadCase{"MissingSaveFile",
                {"--from-save=/nonexistent/cluewright/puzzle.sav"},
                kUnreadable,
                "/nonexistent/cluewright/puzzle.sav: No such file or directory"},
        BadCase{"SaveIntoMissingFolder",
                {"--to-save=/nonexistent/cluewright/puzzle.sav", "QRS QSR"},
                kUnreadable,
                "/nonexistent/cluewright/puzzle.sav: No such file or directory"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace cluewright::cli
