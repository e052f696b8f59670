#include "solver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "clue_words.h"
#include "encipher.h"
#include "language_model.h"
#include "nudges.h"
#include "test_lexicon.h"
#include "tuning.h"

namespace cluewright::solver {
namespace {

using testing::Encipher;
using testing::kKey;
using testing::Upper;

std::u16string U16(std::string_view utf8) {
  std::u16string text;
  EXPECT_FALSE(DecodeUtf8(utf8, text).has_value());
  return text;
}

// Hints named by plain letter, as a newspaper gives them: the cipher letter of each.
Options HintsFor(std::string_view plain_letters, std::string_view key = kKey) {
  Options options;
  for (char p : plain_letters) options.hints.push_back({key[p - 'A'] - 'A', p - 'A'});
  return options;
}

class SolverTest : public ::testing::Test {
 protected:
  Result Solve(std::string_view clue, const Options& options = {}) {
    return solver_.Solve(U16(clue), options);
  }
  std::string Text(const Answer& answer) { return EncodeUtf8(answer.text); }

  Solver solver_{test::TestLexicon()};
};

struct QuipCase {
  const char* name;
  const char* plain;
  const char* hinted;  // plain letters given as hints
  // Whether the answer leads its rival by the certainty margin: the cases lie on both sides of
  // the short and the long clues' margins, some within one nat, so that a change to a margin or
  // to the scores that flips one fails.
  bool certain;
  friend void PrintTo(const QuipCase& c, std::ostream* os) { *os << c.name; }
};

class SolvesQuip : public SolverTest, public ::testing::WithParamInterface<QuipCase> {};

TEST_P(SolvesQuip, AnswerIsThePlainText) {
  const QuipCase& q = GetParam();
  const Options options = HintsFor(q.hinted);
  const Result result = Solve(Encipher(q.plain), options);
  ASSERT_FALSE(result.answers.empty());
  // The answer is the clue rendered through capital guesses: case goes, the rest stays.
  EXPECT_EQ(Text(result.answers[0]), Upper(q.plain));
  for (const Hint& h : options.hints) EXPECT_EQ(result.answers[0].key[h.cipher], h.plain);
  EXPECT_EQ(result.certain, q.certain);
}

INSTANTIATE_TEST_SUITE_P(
    OwnQuips, SolvesQuip,
    ::testing::Values(
        QuipCase{"Bakery",
                 "EVERY MORNING THE BAKER SELLS WARM BREAD TO THE PEOPLE WHO WAIT OUTSIDE HIS "
                 "LITTLE SHOP.",
                 "", true},
        QuipCase{"Contractions",
                 "WE DON'T KNOW WHERE THE CAT WENT, BUT IT'S PROBABLY SLEEPING "
                 "UNDER THE CAR.",
                 "", true},
        QuipCase{"SmallLettersAndLineBreak",
                 "a small child asked her father\nwhy the sky turns red when the sun goes down.",
                 "", true},
        QuipCase{"PossessivesOfDictionaryWords",
                 "MY BROTHER'S DOG CHASED THE MAILMAN'S BICYCLE DOWN THE STREET.", "", true},
        QuipCase{"OldVerbForms",
                 "THE COOK WHO BAKETH BREAD AT DAWN SLEEPETH LATE IN THE AFTERNOON.", "", false},
        QuipCase{"ShortOneNeedsItsHint", "GOOD COFFEE MAKES A SLOW MORNING FEEL SHORT.", "H",
                 false},
        QuipCase{"ShortWithTwoHints", "NEVER TRUST A DOG WITH YOUR SANDWICH.", "YW", true},
        // Leads its rival (PAST or LAST) by under five nats: certain only as a long clue.
        QuipCase{"LongLeadsByLess",
                 "OUR DOG BARKS AT EVERY TRUCK THAT DRIVES PAST THE HOUSE IN THE MORNING.", "V",
                 true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SolverTest, TopAnswersAreDistinctRankedAndLedByTheSingleAnswer) {
  // The second is unsure, so keys read in context, some with open letters, join its ranking.
  for (const std::string plain : {"GOOD COFFEE MAKES A SLOW MORNING FEEL SHORT.",
                                  "LINE PAPER IS STRONGEST AT THE PERFORATIONS."}) {
    const std::string clue = Encipher(plain);
    Options top;
    top.top = 5;
    const Result ranked = Solve(clue, top);
    ASSERT_EQ(ranked.answers.size(), 5u) << plain;
    std::set<std::string> texts;
    for (std::size_t i = 0; i < ranked.answers.size(); ++i) {
      texts.insert(Text(ranked.answers[i]));
      if (i > 0) {
        EXPECT_GE(ranked.answers[i - 1].score, ranked.answers[i].score);
      }
    }
    EXPECT_EQ(texts.size(), 5u) << plain;
    EXPECT_TRUE(texts.count(plain)) << plain;
    EXPECT_EQ(Text(Solve(clue).answers.at(0)), Text(ranked.answers[0]));
  }
}

TEST_F(SolverTest, SelfMappingOnlyWithAllowSelf) {
  constexpr std::string_view kKeepsE = "QWTREYUIOPASDFGHJKLZXCVBNM";  // E stands for itself
  constexpr std::string_view kPlain =
      "EVERY MORNING THE BAKER SELLS WARM BREAD TO THE PEOPLE WHO WAIT OUTSIDE HIS LITTLE SHOP.";
  const std::string clue = Encipher(kPlain, kKeepsE);
  Options options;
  options.top = 5;
  for (const Answer& a : Solve(clue, options).answers) {
    for (int i = 0; i < 26; ++i) {
      EXPECT_NE(a.key[i], i) << Text(a);
    }
  }
  options.allow_self = true;
  const Result allowed = Solve(clue, options);
  ASSERT_FALSE(allowed.answers.empty());
  EXPECT_EQ(Text(allowed.answers[0]), kPlain);
}

TEST_F(SolverTest, LetterOnlyInAWordOutsideTheDictionaryIsNeverCertain) {
  // Z occurs only in the made-up GLIMFROZ.
  const Result result =
      Solve(Encipher("MY UNCLE BUILT A GLIMFROZ MACHINE IN HIS GARAGE LAST SUMMER."));
  ASSERT_FALSE(result.answers.empty());
  EXPECT_FALSE(result.certain);
  EXPECT_EQ(Text(result.answers[0]).substr(0, 21), "MY UNCLE BUILT A GLIM");
}

// Clues of one letter or a few repeated fit words the model likes, but are no English: whatever
// the answer, it is never certain and no letter of it is sure. A real sentence stays certain.
TEST_F(SolverTest, ACluePlainlyNoEnglishIsNeverCertain) {
  std::string one_letter;
  std::string one_word;
  for (int i = 0; i < 50; ++i) one_letter += "A ";
  for (int i = 0; i < 20; ++i) one_word += "ABC ";
  for (const std::string& clue : {one_letter, one_word}) {
    const Result result = Solve(clue);
    EXPECT_FALSE(result.certain) << Text(result.answers.empty() ? Answer{} : result.answers[0]);
    EXPECT_FALSE(result.could_be_english);
    const std::u16string wide(clue.begin(), clue.end());
    EXPECT_TRUE(WeighLetters(solver_, wide, {}).letters.empty());
  }
  EXPECT_TRUE(Solve(Encipher("WHEN A CLOCK IS HUNGRY, IT GOES BACK FOUR SECONDS.")).certain);
}

TEST_F(SolverTest, OtherReadingsOfAMadeUpWordFollowTheBest) {
  // F, O and Z occur only in the made-up GLIMFROZ: the letter model's next likeliest readings
  // of them follow the best answer, the same clue but for that word.
  constexpr std::string_view kPlain =
      "MY UNCLE BUILT A GLIMFROZ MACHINE IN HIS GARAGE LAST SUMMER.";
  Options top;
  top.top = 5;
  const Result result = Solve(Encipher(kPlain), top);
  ASSERT_EQ(result.answers.size(), 5u);
  const std::size_t word = kPlain.find("GLIMFROZ");
  auto but_the_word = [&](const Answer& a) { return Text(a).erase(word, 8); };
  for (std::size_t i = 1; i <= kTuning.other_fills; ++i) {
    EXPECT_EQ(but_the_word(result.answers[i]), but_the_word(result.answers[0]))
        << Text(result.answers[i]);
    EXPECT_NE(Text(result.answers[i]), Text(result.answers[0]));
  }
}

// The nudges judge letters by the words that hold them, so each answer carries the letters its
// dictionary words hold under its own key, filled letters and all: none of the made-up word's own.
TEST_F(SolverTest, EachAnswerNamesTheLettersItsDictionaryWordsHold) {
  const std::string clue = Encipher("MY UNCLE BUILT A GLIMFROZ MACHINE IN HIS GARAGE LAST SUMMER.");
  Options top;
  top.top = 5;
  const Result result = Solve(clue, top);
  ASSERT_EQ(result.answers.size(), 5u);
  const LanguageModel model(test::TestLexicon());
  const ClueWords words = SplitClue(U16(clue), kScoredTokens);
  for (const Answer& a : result.answers) {
    EXPECT_EQ(a.dictionary_letters, model.Score(words, a.key).dictionary_letters) << Text(a);
  }
  const std::uint32_t held = result.answers[0].dictionary_letters;
  for (char plain : std::string_view("FOZ")) EXPECT_FALSE(held >> (kKey[plain - 'A'] - 'A') & 1);
  for (char plain : std::string_view("MACHINE")) EXPECT_TRUE(held >> (kKey[plain - 'A'] - 'A') & 1);
}

// A batch shares one Solver across threads: the readings it keeps, and their letter groups built
// on a pattern's second use with a letter fixed, race to be made. Each answer is the one a
// Solver of its own gives.
TEST(SharedSolver, AnswersOnSeveralThreadsAsAloneItWould) {
  const std::vector<std::pair<std::string, Options>> clues = {
      {Encipher("NEVER TRUST A DOG WITH YOUR SANDWICH."), HintsFor("D")},
      {Encipher("WHEN A CLOCK IS HUNGRY, IT GOES BACK FOUR SECONDS."), HintsFor("C")},
      {Encipher("THE DOG ATE MY HOMEWORK AND THEN THE CAT ATE THE DOG."), HintsFor("T")},
      {Encipher("A BIRD IN THE HAND IS WORTH TWO IN THE BUSH."), HintsFor("B")},
  };
  std::vector<std::string> alone;
  for (const auto& [clue, options] : clues) {
    alone.push_back(
        EncodeUtf8(Solver(test::TestLexicon()).Solve(U16(clue), options).answers.at(0).text));
  }
  const Solver shared(test::TestLexicon());
  std::vector<std::string> answers(clues.size() * 4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < clues.size(); ++i) {
        const Result r = shared.Solve(U16(clues[i].first), clues[i].second);
        answers[t * clues.size() + i] = r.answers.empty() ? "" : EncodeUtf8(r.answers[0].text);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t n = 0; n < answers.size(); ++n) EXPECT_EQ(answers[n], alone[n % clues.size()]);
}

TEST_F(SolverTest, KeyCoversExactlyTheClueLettersAndIsOneToOne) {
  const Result result = Solve(Encipher("NEVER TRUST A DOG WITH YOUR SANDWICH."));
  ASSERT_FALSE(result.answers.empty());
  const std::uint32_t letters = ClueLetters(U16(Encipher("NEVER TRUST A DOG WITH YOUR SANDWICH.")));
  std::set<int> plains;
  for (int i = 0; i < 26; ++i) {
    const int p = result.answers[0].key[i];
    EXPECT_EQ(p >= 0, (letters >> i & 1) != 0) << static_cast<char>('A' + i);
    if (p >= 0) {
      EXPECT_TRUE(plains.insert(p).second) << static_cast<char>('A' + p);
    }
  }
}

TEST_F(SolverTest, RenderingKeepsEverythingButTheLetters) {
  Key key;
  key.fill(-1);
  key['Q' - 'A'] = 'T' - 'A';
  // Letters without a guess show "_", as in the window; other characters pass unchanged.
  EXPECT_EQ(RenderAnswer(u"Qb, 7 q!\n\u00e9_", key), u"T_, 7 T!\n\u00e9_");
}

struct HintCase {
  const char* name;
  const char* clue;
  std::vector<Hint> hints;
  bool allow_self;
  const char* error;  // part of the message, empty for usable hints
  friend void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }
};

class ChecksHints : public ::testing::TestWithParam<HintCase> {};

TEST_P(ChecksHints, Message) {
  const HintCase& c = GetParam();
  std::u16string clue;
  ASSERT_FALSE(DecodeUtf8(c.clue, clue));
  Options options;
  options.hints = c.hints;
  options.allow_self = c.allow_self;
  const std::string error = CheckHints(clue, options);
  if (std::string_view(c.error).empty()) {
    EXPECT_EQ(error, "");
  } else {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

constexpr int Q = 'Q' - 'A', R = 'R' - 'A', T = 'T' - 'A', S = 'S' - 'A', Z = 'Z' - 'A';

INSTANTIATE_TEST_SUITE_P(
    Cases, ChecksHints,
    ::testing::Values(
        HintCase{"Usable", "QRS", {{Q, T}, {R, S}}, false, ""},
        HintCase{"RepeatedIsNoContradiction", "qrs", {{Q, T}, {Q, T}}, false, ""},
        HintCase{"LetterAbsentFromClue", "QRS", {{Z, T}}, false, "the clue has no letter Z"},
        HintCase{
            "TwoCipherLettersOnePlain", "QRS", {{Q, T}, {R, T}}, false, "Q=T and R=T contradict"},
        HintCase{
            "OneCipherLetterTwoPlains", "QRS", {{Q, T}, {Q, S}}, false, "Q=T and Q=S contradict"},
        HintCase{"SelfWithoutAllowSelf", "QRS", {{S, S}}, false, "cannot stand for itself"},
        HintCase{"SelfWithAllowSelf", "QRS", {{S, S}}, true, ""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace cluewright::solver
