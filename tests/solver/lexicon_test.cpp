#include "lexicon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace cluewright::solver {
namespace {

TEST(Lexicon, FindsWordsByTextAndByPattern) {
  const Lexicon& lexicon = Lexicon::Embedded();
  for (const char* word : {"the", "don't", "quip", "a", "i"}) {
    const std::uint32_t id = lexicon.Find(word);
    ASSERT_NE(id, Lexicon::kNoWord) << word;
    EXPECT_EQ(lexicon.text(id), word);
  }
  EXPECT_EQ(lexicon.Find("qzxv"), Lexicon::kNoWord);
  EXPECT_EQ(lexicon.Find("The"), Lexicon::kNoWord);  // lower case only

  std::uint32_t first = 0;
  const auto words = lexicon.WordsWithPattern("abc", &first);
  ASSERT_FALSE(words.empty());
  const std::uint32_t the = lexicon.Find("the");
  EXPECT_TRUE(the >= first && the < first + words.size());
  for (std::size_t i = 1; i < words.size(); ++i) {
    EXPECT_GE(words[i - 1].log_prob, words[i].log_prob);
  }
  EXPECT_TRUE(lexicon.WordsWithPattern("aaaaaaaaaaaa", &first).empty());
}

TEST(Lexicon, WordPairsCountWhatTheCorpusHas) {
  const Lexicon& lexicon = Lexicon::Embedded();
  const std::uint32_t of = lexicon.Find("of"), the = lexicon.Find("the");
  EXPECT_GT(lexicon.PairCount(of, the), lexicon.PairCount(the, of));
  EXPECT_GT(lexicon.PairCount(Lexicon::kNoWord, the), 0u);  // "The" starts many sentences
  EXPECT_GE(lexicon.ContextCount(of), lexicon.PairCount(of, the));
}

// Data that is not a whole table is refused, never read past its end.
TEST(Lexicon, RefusesDataThatIsCutShortOrForeign) {
  const std::span<const std::byte> data = Lexicon::EmbeddedData();
  std::vector<std::uint64_t> copy((data.size() + 7) / 8);  // 8-byte aligned, as the data is
  std::memcpy(copy.data(), data.data(), data.size());
  const auto* bytes = reinterpret_cast<const std::byte*>(copy.data());

  EXPECT_NO_THROW(Lexicon(std::span<const std::byte>(bytes, data.size())));
  for (std::size_t size :
       {std::size_t{0}, std::size_t{64}, std::size_t{128}, data.size() / 2, data.size() - 1}) {
    EXPECT_THROW(Lexicon(std::span<const std::byte>(bytes, size)), std::runtime_error) << size;
  }
  copy[0] ^= 1;  // the magic number
  EXPECT_THROW(Lexicon(std::span<const std::byte>(bytes, data.size())), std::runtime_error);
}

}  // namespace
}  // namespace cluewright::solver
