#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encipher.h"
#include "solver.h"
#include "test_lexicon.h"
#include "unbroken_climb.h"
#include "unbroken_clue.h"
#include "word_split.h"

namespace cluewright::solver {
namespace {

using testing::Encipher;
using testing::kKey;
using testing::Upper;

std::u16string U16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// The letters of a text in groups of `size`, as a clue without word breaks is printed.
std::string InGroups(std::string_view text, std::size_t size) {
  std::string out;
  std::size_t letters = 0;
  for (char c : text) {
    if (!std::isalpha(static_cast<unsigned char>(c))) continue;
    if (letters > 0 && letters % size == 0) out += ' ';
    out += c;
    ++letters;
  }
  return out;
}

struct LayoutCase {
  const char* name;
  const char* clue;
  bool unbroken;
};

class ReadsLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ReadsLayout, AsPrintedWithOrWithoutBreaks) {
  EXPECT_EQ(HasNoWordBreaks(U16(GetParam().clue)), GetParam().unbroken);
}

INSTANTIATE_TEST_SUITE_P(
    Clues, ReadsLayout,
    ::testing::Values(LayoutCase{"groups_of_five", "ABCDE FGHIJ KLMNO PQRST UV", true},
                      LayoutCase{"groups_of_five_all_whole", "ABCDE FGHIJ KLMNO PQRST", true},
                      LayoutCase{"groups_of_four_over_lines", "ABCD EFGH\nIJKL MNOP QR", true},
                      LayoutCase{"one_long_run", "ABCDEFGHIJKLMNOPQRST", true},
                      LayoutCase{"one_run_one_short", "ABCDEFGHIJKLMNOPQRS", false},
                      LayoutCase{"three_groups", "ABCDE FGHIJ KLMNO", false},
                      LayoutCase{"three_whole_and_a_short", "ABCDE FGHIJ KLMNO PQ", false},
                      LayoutCase{"groups_of_three", "ABC DEF GHI JKL MNO", false},
                      LayoutCase{"a_longer_last", "ABCDE FGHIJ KLMNO PQRST UVWXYZ", false},
                      LayoutCase{"a_short_one_inside", "ABCDE FGHI KLMNO PQRST UVWXY", false},
                      LayoutCase{"punctuated", "ABCDE FGHIJ KLMNO PQRST UV.", false},
                      LayoutCase{"apostrophe", "ABCDE FGH'J KLMNO PQRST UV", false},
                      LayoutCase{"a_sentence", "XTMH GTM VAQMV VAFMF AH FUVAHD", false},
                      LayoutCase{"nothing", "   ", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RunningLetters, KeepsOnlyTheLettersInOrder) {
  EXPECT_EQ(RunningLetters(u"Ab c-D'\u00e9!"), (std::vector<std::int8_t>{0, 1, 2, 3}));
}

std::vector<std::int8_t> Letters(std::string_view text) {
  std::vector<std::int8_t> letters;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') letters.push_back(static_cast<std::int8_t>(c - 'A'));
  }
  return letters;
}

Key Identity() {
  Key key;
  for (int i = 0; i < kLetters; ++i) key[i] = static_cast<std::int8_t>(i);
  return key;
}

// The running-text model knows English letters across word ends: a sentence's letters beat the
// same letters backwards, and beat them read with two common letters swapped.
TEST(RunningLetterModel, PrefersEnglishOrder) {
  const Lexicon& words = test::TestLexicon();
  const std::vector<std::int8_t> forward = Letters("WHEREVERYOUGOTHEREYOUARE");
  const std::vector<std::int8_t> backward(forward.rbegin(), forward.rend());
  Key swapped = Identity();
  std::swap(swapped['E' - 'A'], swapped['T' - 'A']);
  const long english = RunningScore(words, forward, Identity());
  EXPECT_GT(english, RunningScore(words, backward, Identity()));
  EXPECT_GT(english, RunningScore(words, forward, swapped));
}

struct SplitCase {
  const char* name;
  const char* letters;
  const char* words;
};

class SplitsWords : public ::testing::TestWithParam<SplitCase> {};

// The words come apart where English puts the breaks, long words kept whole.
TEST_P(SplitsWords, AtTheLikeliestBreaks) {
  const Lexicon& lexicon = test::TestLexicon();
  const LanguageModel model(lexicon);
  const std::string letters = GetParam().letters;
  const WordSplit split = SplitIntoWords(lexicon, model, Letters(letters));
  std::string words;
  std::size_t start = 0;
  for (std::size_t end : split.ends) {
    if (!words.empty()) words += ' ';
    words += letters.substr(start, end - start);
    start = end;
  }
  EXPECT_EQ(words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, SplitsWords,
    ::testing::Values(SplitCase{"sentence", "THEMANWALKEDHOME", "THE MAN WALKED HOME"},
                      SplitCase{"one_word", "BREAD", "BREAD"},
                      SplitCase{"long_words", "NOTHINGISIMPOSSIBLE", "NOTHING IS IMPOSSIBLE"}),
    [](const auto& row) { return std::string(row.param.name); });

class UnbrokenSolve : public ::testing::Test {
 protected:
  // Our own sentence, long enough that its letters alone decide the key.
  static constexpr std::string_view kPlain =
      "THE OLD MAN WALKED SLOWLY DOWN THE ROAD TO THE MARKET EVERY MORNING AND BOUGHT FRESH "
      "BREAD FOR HIS FAMILY";
  Solver solver_{test::TestLexicon()};
};

// The answer keeps the clue's groups, and its words come apart as the sentence's.
TEST_F(UnbrokenSolve, ReadsGroupsOfFiveAsTheSentence) {
  const std::string clue = InGroups(Encipher(kPlain), 5);
  Options options;
  options.top = 3;
  const Result result = solver_.Solve(U16(clue), options);
  ASSERT_FALSE(result.answers.empty());
  EXPECT_EQ(Upper(EncodeUtf8(result.answers[0].text)), InGroups(kPlain, 5));
  EXPECT_EQ(EncodeUtf8(result.answers[0].words), kPlain);
  // Deterministic: the same clue gives the same answers.
  const Result again = solver_.Solve(U16(clue), options);
  ASSERT_EQ(again.answers.size(), result.answers.size());
  for (std::size_t i = 0; i < result.answers.size(); ++i) {
    EXPECT_EQ(again.answers[i].key, result.answers[i].key);
  }
}

// Asked for, a clue with its breaks is read by its letters alone; its punctuation stays.
TEST_F(UnbrokenSolve, NoBreaksReadsAnyLayout) {
  const std::string clue = Encipher(std::string(kPlain) + ".");
  Options options;
  options.no_breaks = true;
  const Result result = solver_.Solve(U16(clue), options);
  ASSERT_FALSE(result.answers.empty());
  EXPECT_EQ(Upper(EncodeUtf8(result.answers[0].text)), std::string(kPlain) + ".");
  EXPECT_FALSE(result.answers[0].words.empty());
}

// A hint holds even against the letters: a wrong one is kept in the answer.
TEST_F(UnbrokenSolve, HintsStayFixed) {
  const std::string clue = InGroups(Encipher(kPlain), 5);
  Options options;
  const int t = kKey['T' - 'A'] - 'A';
  options.hints = {{t, 'Q' - 'A'}};
  const Result result = solver_.Solve(U16(clue), options);
  ASSERT_FALSE(result.answers.empty());
  EXPECT_EQ(result.answers[0].key[t], 'Q' - 'A');
  EXPECT_FALSE(result.certain);
}

}  // namespace
}  // namespace cluewright::solver
