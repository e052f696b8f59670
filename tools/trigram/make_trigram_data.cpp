// Makes trigram.bin (solver/trigram_model.h) from a trigram model in the sphinx "trie" binary
// format (Debian's pocketsphinx-en-us ships one), keyed by the word ids of a lexicon.bin.
//
// The source layout, as the sphinx library reads it: the text "Trie Language Model", the order
// (one byte, 3 here), the n-gram counts (uint32 each), a quantizer kind (int32), the quantizer's
// tables (65536 floats each: bigram probabilities, bigram back-off weights, trigram
// probabilities), the unigrams {float prob, float backoff, uint32 first} (count + 1 of them),
// then two bit-packed arrays, and last the words (int32 byte count, zero-ended strings in id
// order). The arrays hold n-grams last word first: a unigram's range of the bigram array lists
// the words before it, each with its quantized probability and back-off (back-off in the low
// 16 bits) and the start of its range in the trigram array, which lists the words before those.
// Every value is a log in base 1.0001.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon.h"
#include "trigram_model.h"

namespace {

using cluewright::solver::Lexicon;
using cluewright::solver::TrigramHeader;
using cluewright::solver::TrigramModel;

constexpr char kTrieMagic[] = "Trie Language Model";
constexpr std::size_t kBins = 65536;
const double kNatsPerUnit = std::log(1.0001);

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
  void Take(void* out, std::size_t size) {
    if (size > bytes_.size() - at_) throw std::runtime_error("model file: cut short");
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
  }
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

std::int16_t Steps(double units) {
  const double steps = std::round(units * kNatsPerUnit * TrigramModel::kStepsPerNat);
  return static_cast<std::int16_t>(std::clamp(steps, -32767.0, 32767.0));
}

struct Gram {
  std::uint32_t w[3];
  std::int16_t log_prob;
  std::int16_t backoff;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s MODEL.lm.bin LEXICON.bin OUT.bin\n", argv[0]);
    return 2;
  }
  try {
    const std::vector<char> lexicon_bytes = ReadAll(argv[2]);
    std::vector<std::uint64_t> aligned((lexicon_bytes.size() + 7) / 8);
    std::memcpy(aligned.data(), lexicon_bytes.data(), lexicon_bytes.size());
    const Lexicon lexicon(std::span<const std::byte>(
        reinterpret_cast<const std::byte*>(aligned.data()), lexicon_bytes.size()));
    const std::uint32_t n = lexicon.word_count();

    const std::vector<char> model = ReadAll(argv[1]);
    Reader in(model);
    char magic[sizeof(kTrieMagic) - 1];
    in.Take(magic, sizeof(magic));
    if (std::memcmp(magic, kTrieMagic, sizeof(magic)) != 0 || in.Next<std::uint8_t>() != 3) {
      throw std::runtime_error("model file: not a trigram model in the trie format");
    }
    std::uint32_t counts[3];
    for (std::uint32_t& c : counts) c = in.Next<std::uint32_t>();
    in.Next<std::int32_t>();
    std::vector<float> bins(3 * kBins);
    in.Take(bins.data(), bins.size() * sizeof(float));
    struct SourceUnigram {
      float prob;
      float backoff;
      std::uint32_t first;
    };
    std::vector<SourceUnigram> uni(counts[0] + 1);
    in.Take(uni.data(), uni.size() * sizeof(SourceUnigram));
    const int word_bits = BitsFor(counts[0]);
    const int next_bits = BitsFor(counts[2]);
    const int middle_width = word_bits + 32 + next_bits;
    const int longest_width = word_bits + 16;
    const std::size_t middle_bytes =
        ((counts[1] + 1ull) * static_cast<unsigned>(middle_width) + 7) / 8 + 8;
    const std::size_t longest_bytes =
        ((counts[2] + 1ull) * static_cast<unsigned>(longest_width) + 7) / 8 + 8;
    const Packed middle{in.Skip(middle_bytes), middle_bytes, middle_width};
    const Packed longest{in.Skip(longest_bytes), longest_bytes, longest_width};
    const auto text_bytes = in.Next<std::int32_t>();
    if (text_bytes < 0 || static_cast<std::size_t>(text_bytes) != in.left()) {
      throw std::runtime_error("model file: the word list does not end the file");
    }
    const char* text = in.Skip(static_cast<std::size_t>(text_bytes));

    // The model's word ids to ours (see TrigramModel).
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> ours(counts[0], kNone);
    const char* end = text + text_bytes;
    for (std::uint32_t id = 0; id < counts[0]; ++id) {
      const char* stop = static_cast<const char*>(std::memchr(text, 0, end - text));
      if (stop == nullptr) throw std::runtime_error("model file: too few words");
      const std::string word(text, stop);
      text = stop + 1;
      ours[id] = word == "<s>" ? n : word == "</s>" ? n + 1 : lexicon.Find(word);
      if (ours[id] == Lexicon::kNoWord && word.ends_with("'s")) {
        const std::uint32_t stem = lexicon.Find(std::string_view(word).substr(0, word.size() - 2));
        ours[id] = stem == Lexicon::kNoWord ? kNone : n + 2 + stem;
      }
    }

    std::vector<TrigramModel::Unigram> unigrams(2 * n + 3, {TrigramModel::kAbsent, 0, 0});
    std::vector<Gram> bigrams;
    std::vector<Gram> trigrams;
    for (std::uint32_t w3 = 0; w3 < counts[0]; ++w3) {
      if (uni[w3].first > uni[w3 + 1].first || uni[w3 + 1].first > counts[1]) {
        throw std::runtime_error("model file: unigram ranges out of order");
      }
      if (ours[w3] == kNone) continue;
      unigrams[ours[w3]].log_prob = Steps(uni[w3].prob);
      unigrams[ours[w3]].backoff = Steps(uni[w3].backoff);
      for (std::uint32_t i = uni[w3].first; i < uni[w3 + 1].first; ++i) {
        const std::uint32_t w2 = middle.Read(i, 0, word_bits);
        if (w2 >= counts[0] || ours[w2] == kNone) continue;
        const float backoff = bins[kBins + middle.Read(i, word_bits, 16)];
        const float prob = bins[middle.Read(i, word_bits + 16, 16)];
        bigrams.push_back({{ours[w2], ours[w3], 0}, Steps(prob), Steps(backoff)});
        const std::uint32_t from = middle.Read(i, word_bits + 32, next_bits);
        const std::uint32_t to = middle.Read(i + 1, word_bits + 32, next_bits);
        if (from > to || to > counts[2]) {
          throw std::runtime_error("model file: bigram ranges out of order");
        }
        for (std::uint32_t j = from; j < to; ++j) {
          const std::uint32_t w1 = longest.Read(j, 0, word_bits);
          if (w1 >= counts[0] || ours[w1] == kNone) continue;
          const float p = bins[2 * kBins + longest.Read(j, word_bits, 16)];
          trigrams.push_back({{ours[w1], ours[w2], ours[w3]}, Steps(p), 0});
        }
      }
    }
    auto by_words = [](const Gram& a, const Gram& b) {
      return std::lexicographical_compare(a.w, a.w + 3, b.w, b.w + 3);
    };
    std::sort(bigrams.begin(), bigrams.end(), by_words);
    std::sort(trigrams.begin(), trigrams.end(), by_words);

    std::vector<TrigramModel::Bigram> out_bigrams;
    out_bigrams.reserve(bigrams.size() + 1);
    std::size_t b = 0;
    for (std::uint32_t w1 = 0; w1 < unigrams.size(); ++w1) {
      unigrams[w1].first_bigram = static_cast<std::uint32_t>(b);
      for (; b < bigrams.size() && bigrams[b].w[0] == w1; ++b) {
        out_bigrams.push_back({bigrams[b].w[1], bigrams[b].log_prob, bigrams[b].backoff, 0});
      }
    }
    // A trigram whose first two words are no bigram could not be reached; the trie format has
    // none such, and this walk would drop them.
    std::vector<TrigramModel::Trigram> out_trigrams;
    out_trigrams.reserve(trigrams.size());
    {
      std::size_t next = 0;
      for (std::size_t k = 0; k < out_bigrams.size(); ++k) {
        const std::uint32_t w1 = bigrams[k].w[0];
        const std::uint32_t w2 = bigrams[k].w[1];
        while (next < trigrams.size() && by_words(trigrams[next], {{w1, w2, 0}, 0, 0})) ++next;
        out_bigrams[k].first_trigram = static_cast<std::uint32_t>(out_trigrams.size());
        for (; next < trigrams.size() && trigrams[next].w[0] == w1 && trigrams[next].w[1] == w2;
             ++next) {
          out_trigrams.push_back({trigrams[next].w[2], trigrams[next].log_prob, 0});
        }
      }
    }
    out_bigrams.push_back({0, 0, 0, static_cast<std::uint32_t>(out_trigrams.size())});

    TrigramHeader header{};
    std::memcpy(header.magic, TrigramHeader::kMagic, sizeof(header.magic));
    header.version = TrigramHeader::kVersion;
    header.word_count = n;
    header.lexicon_print = lexicon.print();
    header.bigram_count = static_cast<std::uint32_t>(out_bigrams.size() - 1);
    header.trigram_count = static_cast<std::uint32_t>(out_trigrams.size());

    const std::string partial = std::string(argv[3]) + ".part";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      auto write = [&](const void* data, std::size_t size) {
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
      };
      write(&header, sizeof(header));
      write(unigrams.data(), unigrams.size() * sizeof(unigrams[0]));
      write(out_bigrams.data(), out_bigrams.size() * sizeof(out_bigrams[0]));
      write(out_trigrams.data(), out_trigrams.size() * sizeof(out_trigrams[0]));
      if (!out.flush()) throw std::runtime_error(partial + ": cannot write");
    }
    if (std::rename(partial.c_str(), argv[3]) != 0) {
      throw std::runtime_error(std::string(argv[3]) + ": cannot write");
    }
    std::printf("%s: %u words known of %u, %u bigrams, %u trigrams\n", argv[3],
                static_cast<unsigned>(std::count_if(
                    unigrams.begin(), unigrams.begin() + n,
                    [](const auto& u) { return u.log_prob != TrigramModel::kAbsent; })),
                n, header.bigram_count, header.trigram_count);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
