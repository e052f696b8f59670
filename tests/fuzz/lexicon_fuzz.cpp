// Word data of any content: opening it either refuses it or gives tables that every kind of
// lookup, and a whole solve, reads inside the bytes. The input is the file from its word count
// on (the magic and version are ours, so the fuzzer meets the checks behind them); the two letter
// models, about 1 MB each of any values, are appended and pointed at, and the size field set to
// fit.
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "lexicon.h"
#include "solver.h"
#include "word_pattern.h"

namespace {

using cluewright::solver::Lexicon;
using cluewright::solver::LexiconHeader;

constexpr std::size_t kLetterModel = 27 * 27 * 27 * 27 * 2;
constexpr std::size_t kRunningModel = 26 * 26 * 26 * 26 * 2;
constexpr std::size_t kMaxInput = 1 << 16;

// Every word the data holds, looked up every way: by text, by pattern, as pairs and classes.
void LookEverythingUp(const Lexicon& lexicon) {
  for (std::uint32_t id = 0; id < std::min<std::uint32_t>(lexicon.word_count(), 64); ++id) {
    const std::string text(lexicon.text(id));
    (void)lexicon.Find(text);
    (void)lexicon.PairCount(id, 0);
    (void)lexicon.PairCount(Lexicon::kNoWord, id);
    (void)lexicon.ClassRatio(id, 0);
    (void)lexicon.ClassRatio(Lexicon::kNoWord, id);
  }
  for (const char* pattern : {"a", "ab", "abc", "abcd", "ab'c", "abcc"}) {
    std::uint32_t first = 0;
    for (const auto& word : lexicon.WordsWithPattern(pattern, &first)) (void)word.log_prob;
  }
  (void)cluewright::solver::WordsOfPattern(lexicon, u"XYZ", {}, false, 10);
  const cluewright::solver::Solver solver(lexicon);
  (void)solver.Solve(u"QON OH'N PUJQ A", {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kFields = sizeof(LexiconHeader) - offsetof(LexiconHeader, word_count);
  if (size < kFields) return 0;
  LexiconHeader header{};
  std::memcpy(&header.word_count, data, kFields);
  header.magic = LexiconHeader::kMagic;
  header.version = LexiconHeader::kVersion;
  const std::size_t body = std::min(size, kMaxInput) - kFields;
  const std::size_t model_at = (sizeof(header) + body + 7) / 8 * 8;
  header.ngram_offset = static_cast<std::uint32_t>(model_at);
  const std::size_t running_at = (model_at + kLetterModel + 7) / 8 * 8;
  header.running_offset = static_cast<std::uint32_t>(running_at);
  header.running_order = 4;
  header.file_size = static_cast<std::uint32_t>(running_at + kRunningModel);
  std::vector<std::uint64_t> buffer(header.file_size / 8);
  std::memcpy(buffer.data(), &header, sizeof(header));
  std::memcpy(reinterpret_cast<char*>(buffer.data()) + sizeof(header), data + kFields, body);
  try {
    const Lexicon lexicon(std::span<const std::byte>(
        reinterpret_cast<const std::byte*>(buffer.data()), header.file_size));
    LookEverythingUp(lexicon);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
