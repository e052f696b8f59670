// Trigram data of any content behind a header that fits the word data: opening it either refuses
// it or gives a model whose lookups stay inside the bytes, whatever the ranges in it say.
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "fuzz_support.h"
#include "test_lexicon.h"
#include "trigram_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::solver;
  const Lexicon& lexicon = cluewright::test::TestLexicon();
  if (size < 8) return 0;
  TrigramHeader header{};
  std::memcpy(header.magic, TrigramHeader::kMagic, sizeof(header.magic));
  header.version = TrigramHeader::kVersion;
  header.word_count = lexicon.word_count();
  header.lexicon_print = lexicon.print();
  std::uint16_t counts[2];
  std::memcpy(counts, data, sizeof(counts));
  header.bigram_count = counts[0];
  header.trigram_count = counts[1];
  data += 4, size -= 4;
  // Lookups use ids from the input, which lie among the first unigrams, where the input goes.
  std::uint8_t ids[4];
  std::memcpy(ids, data, sizeof(ids));
  data += 4, size -= 4;

  const std::size_t unigrams = (2 * std::size_t{header.word_count} + 3) * 8;
  const std::size_t total = sizeof(header) + unigrams + (header.bigram_count + 1) * 12 +
                            header.trigram_count * 8 + (ids[3] & 15) - 8;
  std::vector<std::uint64_t> buffer((total + 7) / 8);
  std::memcpy(buffer.data(), &header, sizeof(header));
  std::memcpy(reinterpret_cast<char*>(buffer.data()) + sizeof(header), data,
              std::min(size, total - sizeof(header)));
  try {
    const TrigramModel model(
        std::span<const std::byte>(reinterpret_cast<const std::byte*>(buffer.data()), total),
        lexicon);
    for (std::uint32_t first : {std::uint32_t{ids[0]}, TrigramModel::kNoContext}) {
      (void)model.LogProb(first, ids[1], ids[2]);
      (void)model.LogProb(first, model.sentence_start(), model.possessive(ids[2]));
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
