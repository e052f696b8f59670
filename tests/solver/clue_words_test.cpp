/*
 * Checks how SplitClue turns a clue into tokens and distinct words. Each token points by index
 * into the word list and carries marks for the start of a sentence or clause; Texts folds both
 * back into readable strings that the rows can compare.
 */
#include "clue_words.h"

#include <gtest/gtest.h>

#include <string>

namespace cluewright::solver {
namespace {

// Words as upper-case text, apostrophes kept, for comparing.
std::vector<std::string> Texts(const ClueWords& clue) {
  std::vector<std::string> texts;
  for (const ClueToken& t : clue.tokens) {
    std::string text;
    // Letters are held as numbers from 0 for A, with kApostrophe as a value apart, so it must be
    // tested before the sum is made.
    for (std::int8_t c : clue.words[t.word]) {
      text.push_back(c == kApostrophe ? '\'' : static_cast<char>('A' + c));
    }
    texts.push_back((t.sentence_start ? "^" : t.clause_start ? "," : "") + text);
  }
  return texts;
}

struct SplitCase {
  const char* name;
  std::u16string clue;
  // "^" marks a sentence's first word, "," a clause's that is not a sentence's
  std::vector<std::string> words;
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitsClue : public ::testing::TestWithParam<SplitCase> {};

// The limit of 1000 is far above the length of the rows' clues, so no word is dropped here.
TEST_P(SplitsClue, Words) { EXPECT_EQ(Texts(SplitClue(GetParam().clue, 1000)), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitsClue,
    ::testing::Values(
        SplitCase{"SmallAndCapitalAreOneLetter", u"Ab aB", {"^AB", "AB"}},
        SplitCase{"ApostropheInsideAWord", u"XY'Z, 'Q' R\u2019S", {"^XY'Z", ",Q", "R'S"}},
        SplitCase{"ApostropheAtTheEndIsPunctuation", u"XYZ' Q", {"^XYZ", "Q"}},
        SplitCase{"SentencesEndAtStops", u"A B. C! D? E", {"^A", "B", "^C", "^D", "^E"}},
        SplitCase{
            "HyphensDigitsAndOtherLettersSplit", u"T-SHIRT 4U\u00e9X", {"^T", "SHIRT", "U", "X"}},
        SplitCase{
            "ClausesEndAtBreaksThatJoinNoLetters",
            u"A, B; C: D (E) \"F\" G -- H - I-J K\u2014L. M, -N",
            {"^A", ",B", ",C", ",D", ",E", ",F", ",G", ",H", ",I", "J", "K", ",L", "^M", ",N"}},
        SplitCase{"NothingButPunctuation", u"1, 2; 3.", {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SplitClue, DistinctWordsCountTheirUses) {
  const ClueWords clue = SplitClue(u"QX ZY QX qx", 1000);
  ASSERT_EQ(clue.words.size(), 2u);
  // Counts stand beside the distinct words in order of first use: QX is met three times, once in
  // small letters, and ZY once.
  EXPECT_EQ(clue.occurrences, (std::vector<int>{3, 1}));
  EXPECT_EQ(clue.tokens.size(), 4u);
}

TEST(SplitClue, OverlongRunsAreCutIntoWords) {
  const ClueWords clue = SplitClue(std::u16string(kMaxWordLength * 2 + 1, u'Q'), 1000);
  // A run of twice the limit plus one gives two full words and a last one of a single letter.
  ASSERT_EQ(clue.tokens.size(), 3u);
  EXPECT_EQ(clue.words[clue.tokens[0].word].size(), kMaxWordLength);
  EXPECT_EQ(clue.words[clue.tokens[2].word].size(), 1u);
}

TEST(SplitClue, AnApostropheAtTheCutStartsNoLongerWord) {
  // Found by fuzzing: an apostrophe after a full-length run let every later letter join the word.
  for (const char16_t* tail : {u"'T", u"'T'S", u"EE'T"}) {
    // The tails place the apostrophe right at the cut or two letters past it, and the long run of
    // Q behind them would show any word that went on growing.
    const ClueWords clue = SplitClue(
        std::u16string(kMaxWordLength, u'E') + tail + std::u16string(kMaxWordLength * 3, u'Q'),
        1000);
    for (const auto& word : clue.words) EXPECT_LE(word.size(), kMaxWordLength);
  }
}

// With a limit of 2, AB and CD are kept outright. The second AB and CD bring nothing new and are
// dropped; EF brings E and F, and GA is kept for its G alone.
TEST(SplitClue, PastTheScoredStretchOnlyNewLettersCount) {
  // Words after the second are kept only when they bring a letter not seen before.
  const ClueWords clue = SplitClue(u"AB CD AB EF CD GA", 2);
  EXPECT_EQ(Texts(clue), (std::vector<std::string>{"^AB", "CD", "EF", "GA"}));
}

}  // namespace
}  // namespace cluewright::solver
