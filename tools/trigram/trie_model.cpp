// The source layout, as the sphinx library reads it: the text "Trie Language Model", the order
// (one byte, 3 here), the n-gram counts (uint32 each), a quantizer kind (int32), the quantizer's
// tables (65536 floats each: bigram probabilities, bigram back-off weights, trigram
// probabilities), the unigrams {float prob, float backoff, uint32 first} (count + 1 of them),
// then two bit-packed arrays, and last the words (int32 byte count, zero-ended strings in id
// order). The arrays hold n-grams last word first: a unigram's range of the bigram array lists
// the words before it, each with its quantized probability and back-off (back-off in the low
// 16 bits) and the start of its range in the trigram array, which lists the words before those.
// Every value is a log in base 1.0001.
#include "trie_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cluewright::trigram_tool {
namespace {

using solver::Lexicon;
using solver::TrigramModel;

constexpr char kTrieMagic[] = "Trie Language Model";
constexpr std::size_t kBins = 65536;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

std::vector<char> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string(path) + ": cannot read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Reader {
 public:
  explicit Reader(const std::vector<char>& bytes) : bytes_(bytes) {}
  template <typename T>
  T Next() {
    T value;
    Take(&value, sizeof(T));
    return value;
  }
  void Take(void* out, std::size_t size) { std::memcpy(out, Skip(size), size); }
  const char* Skip(std::size_t size) {
    if (size > bytes_.size() - at_) throw std::runtime_error("model file: cut short");
    const char* start = bytes_.data() + at_;
    at_ += size;
    return start;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  const std::vector<char>& bytes_;
  std::size_t at_ = 0;
};

int BitsFor(std::uint32_t max) {
  int bits = 0;
  while (max != 0) max >>= 1, ++bits;
  return bits;
}

// A bit-packed array: entry i starts at bit i * width.
struct Packed {
  const char* base;
  std::size_t bytes;
  int width;
  std::uint32_t Read(std::uint64_t entry, int from, int bits) const {
    const std::uint64_t bit =
        entry * static_cast<std::uint64_t>(width) + static_cast<unsigned>(from);
    if ((bit >> 3) + 8 > bytes) throw std::runtime_error("model file: entry outside its array");
    std::uint64_t word;
    std::memcpy(&word, base + (bit >> 3), sizeof(word));
    return static_cast<std::uint32_t>((word >> (bit & 7)) & ((std::uint64_t{1} << bits) - 1));
  }
};

std::int16_t Steps(double units) { return StepsOfNats(units * std::log(1.0001)); }

struct SourceUnigram {
  float prob;
  float backoff;
  std::uint32_t first;
};

// The file's sections, located.
struct Trie {
  std::uint32_t counts[3];
  std::vector<float> bins;
  std::vector<SourceUnigram> unigrams;
  int word_bits;
  Packed middle;
  Packed longest;
  std::vector<std::string> words;
};

Trie LocateSections(Reader& in) {
  char magic[sizeof(kTrieMagic) - 1];
  in.Take(magic, sizeof(magic));
  if (std::memcmp(magic, kTrieMagic, sizeof(magic)) != 0 || in.Next<std::uint8_t>() != 3) {
    throw std::runtime_error("model file: not a trigram model in the trie format");
  }
  Trie trie{};
  for (std::uint32_t& c : trie.counts) c = in.Next<std::uint32_t>();
  in.Next<std::int32_t>();
  trie.bins.resize(3 * kBins);
  in.Take(trie.bins.data(), trie.bins.size() * sizeof(float));
  trie.unigrams.resize(trie.counts[0] + 1);
  in.Take(trie.unigrams.data(), trie.unigrams.size() * sizeof(SourceUnigram));
  trie.word_bits = BitsFor(trie.counts[0]);
  const int middle_width = trie.word_bits + 32 + BitsFor(trie.counts[2]);
  const int longest_width = trie.word_bits + 16;
  const std::size_t middle_bytes =
      ((trie.counts[1] + 1ull) * static_cast<unsigned>(middle_width) + 7) / 8 + 8;
  const std::size_t longest_bytes =
      ((trie.counts[2] + 1ull) * static_cast<unsigned>(longest_width) + 7) / 8 + 8;
  trie.middle = {in.Skip(middle_bytes), middle_bytes, middle_width};
  trie.longest = {in.Skip(longest_bytes), longest_bytes, longest_width};
  const auto text_bytes = in.Next<std::int32_t>();
  if (text_bytes < 0 || static_cast<std::size_t>(text_bytes) != in.left()) {
    throw std::runtime_error("model file: the word list does not end the file");
  }
  const char* text = in.Skip(static_cast<std::size_t>(text_bytes));
  const char* end = text + text_bytes;
  for (std::uint32_t id = 0; id < trie.counts[0]; ++id) {
    const char* stop = static_cast<const char*>(std::memchr(text, 0, end - text));
    if (stop == nullptr) throw std::runtime_error("model file: too few words");
    trie.words.emplace_back(text, stop);
    text = stop + 1;
  }
  return trie;
}

// The model's word ids to ours (see TrigramModel), kNone for a word we lack.
std::vector<std::uint32_t> OurIds(const std::vector<std::string>& words, const Lexicon& lexicon) {
  const std::uint32_t n = lexicon.word_count();
  std::vector<std::uint32_t> ours;
  ours.reserve(words.size());
  for (const std::string& word : words) {
    std::uint32_t id = word == "<s>" ? n : word == "</s>" ? n + 1 : lexicon.Find(word);
    if (id == Lexicon::kNoWord && word.ends_with("'s")) {
      const std::uint32_t stem = lexicon.Find(std::string_view(word).substr(0, word.size() - 2));
      id = stem == Lexicon::kNoWord ? kNone : n + 2 + stem;
    }
    ours.push_back(id == Lexicon::kNoWord ? kNone : id);
  }
  return ours;
}

// The trigrams that end in bigram i of the middle array (w2 w3), its words ours already.
void AddTrigrams(const Trie& trie, const std::vector<std::uint32_t>& ours, std::uint32_t i,
                 std::uint32_t w2, std::uint32_t w3, std::vector<Gram>& trigrams) {
  const int next_from = trie.word_bits + 32;
  const int next_bits = trie.middle.width - next_from;
  const std::uint32_t from = trie.middle.Read(i, next_from, next_bits);
  const std::uint32_t to = trie.middle.Read(i + 1, next_from, next_bits);
  if (from > to || to > trie.counts[2]) {
    throw std::runtime_error("model file: bigram ranges out of order");
  }
  for (std::uint32_t j = from; j < to; ++j) {
    const std::uint32_t w1 = trie.longest.Read(j, 0, trie.word_bits);
    if (w1 >= trie.counts[0] || ours[w1] == kNone) continue;
    const float p = trie.bins[2 * kBins + trie.longest.Read(j, trie.word_bits, 16)];
    trigrams.push_back({{ours[w1], w2, w3}, Steps(p), 0});
  }
}

}  // namespace

Grams ReadTrieModel(const char* path, const Lexicon& lexicon) {
  const std::vector<char> bytes = ReadAll(path);
  Reader in(bytes);
  const Trie trie = LocateSections(in);
  const std::vector<std::uint32_t> ours = OurIds(trie.words, lexicon);
  Grams grams;
  grams.unigrams.assign(2 * std::size_t{lexicon.word_count()} + 3, {TrigramModel::kAbsent, 0, 0});
  const auto& uni = trie.unigrams;
  for (std::uint32_t w3 = 0; w3 < trie.counts[0]; ++w3) {
    if (uni[w3].first > uni[w3 + 1].first || uni[w3 + 1].first > trie.counts[1]) {
      throw std::runtime_error("model file: unigram ranges out of order");
    }
    if (ours[w3] == kNone) continue;
    grams.unigrams[ours[w3]].log_prob = Steps(uni[w3].prob);
    grams.unigrams[ours[w3]].backoff = Steps(uni[w3].backoff);
    for (std::uint32_t i = uni[w3].first; i < uni[w3 + 1].first; ++i) {
      const std::uint32_t w2 = trie.middle.Read(i, 0, trie.word_bits);
      if (w2 >= trie.counts[0] || ours[w2] == kNone) continue;
      const float backoff = trie.bins[kBins + trie.middle.Read(i, trie.word_bits, 16)];
      const float prob = trie.bins[trie.middle.Read(i, trie.word_bits + 16, 16)];
      grams.bigrams.push_back({{ours[w2], ours[w3], 0}, Steps(prob), Steps(backoff)});
      AddTrigrams(trie, ours, i, ours[w2], ours[w3], grams.trigrams);
    }
  }
  std::sort(grams.bigrams.begin(), grams.bigrams.end(), ByWords);
  std::sort(grams.trigrams.begin(), grams.trigrams.end(), ByWords);
  return grams;
}

}  // namespace cluewright::trigram_tool
