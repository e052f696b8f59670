#include "letters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cluewright {
namespace {

constexpr int L(char letter) { return letter - 'A'; }

// A clue character's letter and a guess's letter: the same a to z in either case, nothing else.
TEST(Letters, OnlyAToZInEitherCaseAreLetters) {
  const struct {
    std::u16string text;
    int letter;
  } cases[] = {{u"a", 0},  {u"A", 0},       {u"z", 25},     {u"Q", L('Q')}, {u"@", -1},
               {u"[", -1}, {u"`", -1},      {u"{", -1},     {u"1", -1},     {u"\u00e9", -1},
               {u" ", -1}, {u"\u0131", -1}, {u"\uff21", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(CipherLetter(c.text[0]), c.letter);
    EXPECT_EQ(PlainLetter(c.text), c.letter);
  }
  // A guess is one character: no more, no less.
  for (const std::u16string guess : {u"", u"ab", u"a ", u"aa"}) EXPECT_EQ(PlainLetter(guess), -1);
}

TEST(Letters, ClueLettersAndCountsAgreeOnWhatIsALetter) {
  const std::u16string clue = u"Hello, hOLLow! \u00e9\u00c9 Zz\n";
  EXPECT_EQ(ClueLetters(clue), 1u << L('H') | 1u << L('E') | 1u << L('L') | 1u << L('O') |
                                   1u << L('W') | 1u << L('Z'));
  const auto counts = CountLetters(clue);
  EXPECT_EQ(counts[L('L')], 4);
  EXPECT_EQ(counts[L('O')], 3);
  EXPECT_EQ(counts[L('H')], 2);
  EXPECT_EQ(counts[L('Z')], 2);
  EXPECT_EQ(counts[L('A')], 0);
  EXPECT_EQ(ClueLetters(u"12 \u00e9!"), 0u);
}

TEST(Letters, AnApostropheBelongsToAWordOnlyBetweenTwoLetters) {
  const struct {
    std::u16string text;
    std::size_t at;
    bool in_word;
  } cases[] = {{u"DON'T", 3, true}, {u"IT\u2019S", 2, true}, {u"'Q'", 0, false},
               {u"'Q'", 2, false},  {u"A''B", 1, false},     {u"A 'B", 2, false},
               {u"A`B", 1, false},  {u"A\u2018B", 1, false}, {u"'", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " at " + std::to_string(c.at));
    EXPECT_EQ(IsApostropheInWord(c.text, c.at), c.in_word);
  }
}

// The program's letter is small; a box holding it in either case is the user's and stays.
TEST(Letters, APutLetterIsSmallAndLeavesTheSameLetterAsTyped) {
  const struct {
    std::u16string box;
    int plain;
    std::optional<std::u16string> put;
  } cases[] = {{u"", L('E'), u"e"},  {u"E", L('E'), std::nullopt}, {u"e", L('E'), std::nullopt},
               {u"x", L('E'), u"e"}, {u"X", L('E'), u"e"},         {u"?", L('E'), u"e"},
               {u"ee", L('E'), u"e"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box.begin(), c.box.end()));
    EXPECT_EQ(LetterToPut(c.box, c.plain), c.put);
  }
  PuzzleSnapshot puzzle{u"AB", {}};
  puzzle.letters[L('A')] = u"T";
  PutLetters(puzzle, std::vector<Hint>{{L('A'), L('T')}, {L('B'), L('O')}, {L('A'), L('T')}});
  EXPECT_EQ(puzzle.letters[L('A')], u"T");
  EXPECT_EQ(puzzle.letters[L('B')], u"o");
}

TEST(Letters, GuessesAreTheClueLettersBoxesThatNameOneLetter) {
  PuzzleSnapshot puzzle{u"ab c'd!", {}};
  puzzle.letters[L('A')] = u"x";
  puzzle.letters[L('B')] = u"Y";
  puzzle.letters[L('C')] = u"?";
  puzzle.letters[L('Q')] = u"q";  // left over: the clue has no Q
  EXPECT_EQ(GuessesOf(puzzle), (std::vector<Hint>{{L('A'), L('X')}, {L('B'), L('Y')}}));
}

// What is known already wins: a hint over a guess, an earlier guess over a later one.
TEST(Letters, GuessesJoinTheKnownLettersOnlyWhereBothOfTheirLettersAreOpen) {
  const std::vector<Hint> hints{{L('Q'), L('T')}};
  const std::vector<Hint> guesses{{L('Q'), L('E')},   // its cipher letter has a hint
                                  {L('R'), L('T')},   // its plain letter has a hint
                                  {L('S'), L('A')},   // open
                                  {L('U'), L('A')},   // taken by the guess before
                                  {L('V'), L('B')}};  // open
  EXPECT_EQ(WithGuesses(hints, guesses),
            (std::vector<Hint>{{L('Q'), L('T')}, {L('S'), L('A')}, {L('V'), L('B')}}));
  EXPECT_TRUE(LeavesOpen(hints, {L('U'), L('A')}));
  EXPECT_FALSE(LeavesOpen(hints, {L('R'), L('T')}));
}

TEST(Letters, ClashesAreSharedPlainLettersAndLettersAsThemselves) {
  std::array<std::u16string, kLetterCount> texts;
  texts[L('A')] = u"x";
  texts[L('B')] = u"X";  // case makes no difference
  texts[L('C')] = u"x";
  texts[L('D')] = u"d";  // itself
  texts[L('E')] = u"xx";
  texts[L('F')] = u"?";
  std::array<std::u16string_view, kLetterCount> guesses;
  for (int i = 0; i < kLetterCount; ++i) guesses[i] = texts[i];
  const auto clashes = FindGuessClashes(guesses);
  EXPECT_EQ(clashes[L('A')].shared_with, 1u << L('B') | 1u << L('C'));
  EXPECT_EQ(clashes[L('B')].shared_with, 1u << L('A') | 1u << L('C'));
  EXPECT_FALSE(clashes[L('A')].itself);
  EXPECT_TRUE(clashes[L('D')].itself);
  EXPECT_EQ(clashes[L('D')].shared_with, 0u);
  for (const char other : {'E', 'F', 'G'}) {
    EXPECT_EQ(clashes[L(other)].shared_with, 0u) << other;
    EXPECT_FALSE(clashes[L(other)].itself) << other;
  }
}

}  // namespace
}  // namespace cluewright
