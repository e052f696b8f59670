// Word data whose header says anything: opening it either refuses it or gives tables that lie
// inside the bytes. The input is the header's fields after the magic and version, then the data;
// the size field is set to the whole, so that the section checks are what the fuzzer meets.
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "fuzz_support.h"
#include "lexicon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using cluewright::solver::Lexicon;
  using cluewright::solver::LexiconHeader;
  constexpr std::size_t kFields =
      offsetof(LexiconHeader, print) - offsetof(LexiconHeader, word_count);
  if (size < kFields) return 0;
  LexiconHeader header{};
  std::memcpy(&header.word_count, data, kFields);
  data += kFields, size -= kFields;
  header.magic = LexiconHeader::kMagic;
  header.version = LexiconHeader::kVersion;
  header.ngram_order = 4;
  // Room for the letter model, which has a fixed size, after whatever the input gives.
  constexpr std::size_t kLetterModel = 27 * 27 * 27 * 27 * 2;
  const std::size_t total = sizeof(header) + std::min<std::size_t>(size, 1 << 16) + kLetterModel;
  header.file_size = static_cast<std::uint32_t>(total);
  std::vector<std::uint64_t> buffer((total + 7) / 8);
  std::memcpy(buffer.data(), &header, sizeof(header));
  std::memcpy(reinterpret_cast<char*>(buffer.data()) + sizeof(header), data,
              std::min<std::size_t>(size, 1 << 16));
  try {
    const Lexicon lexicon(
        std::span<const std::byte>(reinterpret_cast<const std::byte*>(buffer.data()), total));
    (void)lexicon.PairTotal();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
