#include "language_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "clue_words.h"
#include "key.h"
#include "test_lexicon.h"

namespace cluewright::solver {
namespace {

class LanguageModelTest : public ::testing::Test {
 protected:
  std::uint32_t Id(const char* word) const {
    const std::uint32_t id = lexicon_.Find(word);
    EXPECT_NE(id, Lexicon::kNoWord) << word;
    return id;
  }
  double Alone(const char* word) const {
    return model_.WordLogProb(Lexicon::kNoWord, false, Id(word));
  }
  double After(const char* prev, const char* word) const {
    return model_.WordLogProb(Id(prev), true, Id(word));
  }
  // A plain text scored as a clue that enciphers each letter as itself.
  double ScoreText(std::u16string_view text) const {
    Key same;
    for (int i = 0; i < 26; ++i) same[i] = static_cast<std::int8_t>(i);
    return model_.Score(SplitClue(text, kScoredTokens), same).score;
  }

  const Lexicon& lexicon_ = test::TestLexicon();
  LanguageModel model_{lexicon_};
};

// A pair Brown shows often raises the word; one it would have shown often but never does lowers
// it; one it could hardly have shown by chance leaves the word where its word classes put it.
TEST_F(LanguageModelTest, ContextWeighsOnlyWhatBrownCouldHaveShown) {
  EXPECT_GT(After("of", "the"), Alone("the"));
  EXPECT_GT(After("to", "be"), Alone("be"));
  EXPECT_LT(After("the", "of"), Alone("of"));
  EXPECT_LT(After("an", "is"), Alone("is"));

  const std::uint32_t kit = Id("kit"), for_ = Id("for");
  ASSERT_EQ(lexicon_.PairCount(kit, for_), 0u);
  ASSERT_LT(lexicon_.ContextCount(kit), 10u);  // "kit for" expected far less than once
  const double by_class = 0.5 * std::log(lexicon_.ClassRatio(kit, for_));
  EXPECT_NEAR(After("kit", "for"), Alone("for") + by_class, 0.1);
}

// The source model's text had no punctuation, so after a comma the history runs on, but the next
// word may as well start a sentence: BUT, which often does, gains; UNITE, which seldom does, loses
// less than after a full stop.
TEST_F(LanguageModelTest, AClauseBreakMixesInASentenceStart) {
  EXPECT_GT(ScoreText(u"the old, but"), ScoreText(u"the old but"));
  const double run_on = ScoreText(u"the world unite");
  const double comma = ScoreText(u"the world, unite");
  EXPECT_LT(comma, run_on);
  EXPECT_GT(comma, ScoreText(u"the world. unite"));
  // A hyphen inside a word breaks nothing.
  EXPECT_EQ(ScoreText(u"the old-but"), ScoreText(u"the old but"));
}

// Common words, an ending's by its word before it; rare dictionary words ("manto", "oo") and
// words outside the dictionary are not.
TEST_F(LanguageModelTest, CommonWordsAreTheFrequentOnes) {
  for (const char* word : {"the", "surrender", "it's", "baker's", "asketh"}) {
    EXPECT_TRUE(model_.IsCommonWord(word)) << word;
  }
  for (const char* word : {"manto", "oo", "hanson's"}) {
    EXPECT_TRUE(model_.InDictionary(word)) << word;
    EXPECT_FALSE(model_.IsCommonWord(word)) << word;
  }
  EXPECT_FALSE(model_.IsCommonWord("xqzv"));
  EXPECT_FALSE(model_.IsCommonWord(""));
}

TEST_F(LanguageModelTest, PairTotalCoversEveryContext) {
  const std::uint64_t total = lexicon_.PairTotal();
  EXPECT_GT(total,
            std::uint64_t{lexicon_.ContextCount(Id("the"))} + lexicon_.ContextCount(Id("of")));
  EXPECT_GT(total, lexicon_.ContextCount(Lexicon::kNoWord));
}

// The model keeps its last answers: one that has scored other words and clues before answers
// exactly as a fresh one, in and out of context and at a sentence's start.
TEST_F(LanguageModelTest, KeptAnswersAreTheFreshOnes) {
  const char* words[] = {"the", "of", "to", "be", "an", "is", "kit", "for"};
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* word : words) {
      for (const char* prev : words) {
        for (const bool context : {true, false}) {
          const LanguageModel fresh(lexicon_);
          EXPECT_EQ(model_.WordLogProb(Id(prev), context, Id(word)),
                    fresh.WordLogProb(Id(prev), context, Id(word)))
              << prev << ' ' << word << ' ' << context;
        }
      }
      EXPECT_EQ(model_.WordLogProb(Lexicon::kNoWord, true, Id(word)),
                LanguageModel(lexicon_).WordLogProb(Lexicon::kNoWord, true, Id(word)));
    }
  }
  const ClueWords clue = SplitClue(u"OF THE KIT. TO BE FOR AN IS", kScoredTokens);
  Key key;
  for (int i = 0; i < 26; ++i) key[i] = static_cast<std::int8_t>(i);
  const double first = model_.Score(clue, key).score;
  std::swap(key['O' - 'A'], key['I' - 'A']);
  model_.Score(clue, key);
  std::swap(key['O' - 'A'], key['I' - 'A']);
  EXPECT_EQ(model_.Score(clue, key).score, first);
  EXPECT_EQ(LanguageModel(lexicon_).Score(clue, key).score, first);
}

}  // namespace
}  // namespace cluewright::solver
