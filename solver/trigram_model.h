#pragma once

#include <climits>
#include <cstdint>
#include <span>

namespace cluewright::solver {

// The layout of trigram.bin, made by tools/trigram from a back-off trigram model of English and
// keyed by the word ids of the lexicon.bin it was made against. Little-endian, mapped in place.
// Sections follow the header in this order: Unigram[2 * word_count + 3], Bigram[bigram_count + 1],
// Trigram[trigram_count]. Each array has one entry past its last word to end the ranges.
struct TrigramHeader {
  static constexpr char kMagic[8] = {'C', 'W', 'T', 'R', 'I', 'G', 'R', 'M'};
  static constexpr std::uint32_t kVersion = 1;

  char magic[8];
  std::uint32_t version;
  std::uint32_t word_count;     // lexicon words: see TrigramModel for the ids
  std::uint64_t lexicon_print;  // the print in the header of the lexicon the ids come from
  std::uint32_t bigram_count;
  std::uint32_t trigram_count;
};
static_assert(sizeof(TrigramHeader) == 32);

class Lexicon;

// P(word | two words before) by back-off (Katz style, as the source model stores it). Word ids
// are the lexicon's, then the start and the end of a sentence, then the possessive ("X's") of
// each lexicon word, which the lexicon leaves to an ending.
class TrigramModel {
 public:
  // Log probabilities and back-off weights are stored in steps of 1/kStepsPerNat nats.
  static constexpr float kStepsPerNat = 1024.0f;
  // A word the source model lacks.
  static constexpr std::int16_t kAbsent = INT16_MIN;

  struct Unigram {
    std::int16_t log_prob;  // kAbsent for a lexicon word the model does not know
    std::int16_t backoff;
    std::uint32_t first_bigram;  // the bigrams that continue this word, by second word
  };
  struct Bigram {
    std::uint32_t word;
    std::int16_t log_prob;
    std::int16_t backoff;
    std::uint32_t first_trigram;
  };
  struct Trigram {
    std::uint32_t word;
    std::int16_t log_prob;
    std::uint16_t pad;
  };

  // Checks the header and the sections' bounds; throws std::runtime_error when the bytes are not
  // trigram data for `lexicon`. Ranges are checked where they are used, so that opening touches
  // only the header.
  TrigramModel(std::span<const std::byte> bytes, const Lexicon& lexicon);

  std::uint32_t sentence_start() const { return word_count_; }
  std::uint32_t sentence_end() const { return word_count_ + 1; }
  std::uint32_t possessive(std::uint32_t word) const { return word_count_ + 2 + word; }
  bool Knows(std::uint32_t word) const { return unigrams_[word].log_prob != kAbsent; }

  // Natural log of P(word | first second). kNoContext for a history word the model cannot use
  // (outside the lexicon, or none). `word` must be one the model Knows.
  static constexpr std::uint32_t kNoContext = 0xFFFFFFFFu;
  float LogProb(std::uint32_t first, std::uint32_t second, std::uint32_t word) const;

 private:
  const Bigram* FindBigram(std::uint32_t first, std::uint32_t second) const;

  const Unigram* unigrams_ = nullptr;
  const Bigram* bigrams_ = nullptr;
  const Trigram* trigrams_ = nullptr;
  std::uint32_t word_count_ = 0;
  std::uint32_t bigram_count_ = 0;
  std::uint32_t trigram_count_ = 0;
};

}  // namespace cluewright::solver
