/*
 * Packs n-grams into one contiguous block: header, unigrams, bigrams, trigrams. Each unigram gets
 * the index of its first bigram and each bigram that of its first trigram, so a bigram's trigrams
 * end where the next bigram's begin. LayOut links bigrams, then trigrams, then copies the sections
 * out; both links are single forward passes that need the grams sorted by word ids.
 */
#include "trigram_layout.h"

#include <cstring>

namespace cluewright::trigram_tool {
namespace {

using solver::TrigramHeader;
using solver::TrigramModel;

std::vector<TrigramModel::Bigram> LinkBigrams(const Grams& grams,
                                              std::vector<TrigramModel::Unigram>& unigrams) {
  std::vector<TrigramModel::Bigram> out;
  out.reserve(grams.bigrams.size() + 1);
  std::size_t b = 0;
  for (std::uint32_t w1 = 0; w1 < unigrams.size(); ++w1) {
    // A word with no bigrams gets the index where the next word's begin: with bigrams (0,1), (0,4)
    // and (2,3), words 0, 1 and 2 get 0, 2 and 2.
    unigrams[w1].first_bigram = static_cast<std::uint32_t>(b);
    for (; b < grams.bigrams.size() && grams.bigrams[b].w[0] == w1; ++b) {
      out.push_back(
          {grams.bigrams[b].w[1], grams.bigrams[b].log_prob, grams.bigrams[b].backoff, 0});
    }
  }
  return out;
}

std::vector<TrigramModel::Trigram> LinkTrigrams(const Grams& grams,
                                                std::vector<TrigramModel::Bigram>& bigrams) {
  std::vector<TrigramModel::Trigram> out;
  out.reserve(grams.trigrams.size());
  const std::vector<Gram>& trigrams = grams.trigrams;
  std::size_t next = 0;
  for (std::size_t k = 0; k < bigrams.size(); ++k) {
    // Entry k here is still entry k of grams.bigrams, so this has to run before LayOut appends the
    // closing entry.
    const std::uint32_t w1 = grams.bigrams[k].w[0];
    const std::uint32_t w2 = grams.bigrams[k].w[1];
    while (next < trigrams.size() && ByWords(trigrams[next], {{w1, w2, 0}, 0, 0})) ++next;
    bigrams[k].first_trigram = static_cast<std::uint32_t>(out.size());
    for (; next < trigrams.size() && trigrams[next].w[0] == w1 && trigrams[next].w[1] == w2;
         ++next) {
      out.push_back({trigrams[next].w[2], trigrams[next].log_prob, 0});
    }
  }
  return out;
}

}  // namespace

TrigramData LayOut(const Grams& grams, const solver::Lexicon& lexicon) {
  std::vector<TrigramModel::Unigram> unigrams = grams.unigrams;
  std::vector<TrigramModel::Bigram> bigrams = LinkBigrams(grams, unigrams);
  const std::vector<TrigramModel::Trigram> trigrams = LinkTrigrams(grams, bigrams);
  // The closing entry holds the trigram total, which ends the last real bigram's range;
  // header.bigram_count leaves it out.
  bigrams.push_back({0, 0, 0, static_cast<std::uint32_t>(trigrams.size())});

  TrigramHeader header{};
  std::memcpy(header.magic, TrigramHeader::kMagic, sizeof(header.magic));
  header.version = TrigramHeader::kVersion;
  header.word_count = lexicon.word_count();
  header.lexicon_print = lexicon.print();
  header.bigram_count = static_cast<std::uint32_t>(bigrams.size() - 1);
  header.trigram_count = static_cast<std::uint32_t>(trigrams.size());

  TrigramData data;
  // Must add up the same sections that put copies below, or the copies would overrun the buffer.
  data.size = sizeof(header) + unigrams.size() * sizeof(unigrams[0]) +
              bigrams.size() * sizeof(bigrams[0]) + trigrams.size() * sizeof(trigrams[0]);
  // Rounded up to whole 8-byte words: 41 bytes take 6 words, while size stays 41.
  data.words.resize((data.size + 7) / 8);
  auto* at = reinterpret_cast<char*>(data.words.data());
  auto put = [&](const void* from, std::size_t size) {
    if (size == 0) return;  // an empty section's data() may be null
    std::memcpy(at, from, size);
    at += size;
  };
  put(&header, sizeof(header));
  put(unigrams.data(), unigrams.size() * sizeof(unigrams[0]));
  put(bigrams.data(), bigrams.size() * sizeof(bigrams[0]));
  put(trigrams.data(), trigrams.size() * sizeof(trigrams[0]));
  return data;
}

}  // namespace cluewright::trigram_tool
