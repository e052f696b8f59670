#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace cluewright::solver {

class TrigramModel;

// The header of lexicon.bin, which scripts/make-solver-data.py writes as its own LexiconHeader:
// the same fields in the same order. Little-endian 32-bit fields, the data mapped in place.
// Each section starts at its offset, on 8 bytes, in the order of the offsets here; the text
// pools run to the next section.
struct LexiconHeader {
  static constexpr std::uint32_t kMagic = 0x584C5743;  // "CWLX"
  static constexpr std::uint32_t kVersion = 2;

  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t word_count;
  std::uint32_t pattern_count;
  std::uint32_t pair_count;
  std::uint32_t ngram_order;          // the letter model's: three letters of context, 4
  std::uint32_t start_context_count;  // word pairs that start a sentence
  std::uint32_t start_context_types;  // distinct words that start one
  std::uint32_t words_offset;         // Lexicon::Word[word_count]
  std::uint32_t pool_offset;          // the words' texts
  std::uint32_t patterns_offset;      // Lexicon::Pattern[pattern_count]
  std::uint32_t pattern_pool_offset;  // the patterns' texts
  std::uint32_t pair_keys_offset;     // uint64[pair_count]: first word << 32 | second, sorted
  std::uint32_t pair_counts_offset;   // uint32[pair_count]
  std::uint32_t ngram_offset;         // int16[27^4]: the letter model, 1/256 nats
  std::uint32_t hash_offset;          // uint32[hash_slots]: word id + 1 by the text's FNV-1a
  std::uint32_t word_tags_offset;     // per word, its likeliest word classes
  std::uint32_t tag_tables_offset;    // float[tag_count^2] class moves, float[tag_count] shares
  std::uint32_t hash_slots;
  std::uint32_t file_size;
  std::uint32_t tag_count;
  std::uint32_t tags_per_word;
  std::uint32_t reserved0;
  std::uint32_t reserved1;
};
static_assert(sizeof(LexiconHeader) == 96);

// Read-only view over the word data made by scripts/make-solver-data.py. Nothing is parsed at
// start: the tables are used where they lie (mapped from the file), so loading costs no time.
class Lexicon {
 public:
  static constexpr std::uint32_t kNoWord = 0xFFFFFFFFu;

  struct Word {
    std::uint32_t text_offset;
    std::uint16_t length;
    std::uint16_t flags;
    float log_prob;               // natural log of the word's share of running text
    std::uint32_t context_count;  // word pairs in the Brown corpus that start with it
    std::uint32_t context_types;  // distinct words that follow it there
  };

  struct Pattern {
    std::uint32_t text_offset;
    std::uint16_t length;
    std::uint16_t pad;
    std::uint32_t first_word;
    std::uint32_t word_count;
  };

  // Checks the header (magic, version, the whole file's size), the sections' bounds and every
  // table's offsets, lengths, ids and numbers; throws std::runtime_error when they do not fit, so
  // that damaged or foreign data is refused here and never read out of bounds later.
  explicit Lexicon(std::span<const std::byte> bytes);

  std::uint32_t word_count() const { return word_count_; }

  // The trigram model keyed by these word ids, or null (word data read without one).
  const TrigramModel* trigrams() const { return trigrams_; }
  void set_trigrams(const TrigramModel* model) { trigrams_ = model; }
  std::string_view text(std::uint32_t word) const;
  const Word& word(std::uint32_t id) const { return words_[id]; }
  // The id of a lower-case word, or kNoWord. Probes at most every slot once.
  std::uint32_t Find(std::string_view text) const;

  // Words whose letter pattern is `pattern` ("abccd" for "hello", apostrophes kept), most
  // frequent first, as a range of word ids.
  std::span<const Word> WordsWithPattern(std::string_view pattern, std::uint32_t* first) const;

  // Brown-corpus count of the pair (kNoWord for the start of a sentence as first).
  std::uint32_t PairCount(std::uint32_t first, std::uint32_t second) const;
  std::uint32_t ContextCount(std::uint32_t first) const;
  std::uint32_t ContextTypes(std::uint32_t first) const;
  // Word pairs in the Brown corpus, all words together: ContextCount summed over every word.
  std::uint64_t PairTotal() const { return pair_total_; }

  // How much likelier the second word is after the first than alone, judged by their word
  // classes (Brown tags) alone: the sum over tags of P(tag | word) P(tag | previous) / P(tag).
  // kNoWord as first stands for the start of a sentence.
  double ClassRatio(std::uint32_t first, std::uint32_t second) const;

  // Natural log of P(letter | three letters before), 0 standing for a word boundary, 1 to 26
  // for a to z.
  float LetterLogProb(int a, int b, int c, int next) const {
    return static_cast<float>(ngram_[((a * 27 + b) * 27 + c) * 27 + next]) / 256.0f;
  }

 private:
  static constexpr int kTagsPerWord = 4;
  // Longer than any English word we keep; a longer one is damage.
  static constexpr std::uint16_t kMaxWordLength = 64;
  // A word's likeliest Brown tags; tag 0 is the start of a sentence.
  struct WordTags {
    std::uint8_t tag[kTagsPerWord];
    std::uint8_t share[kTagsPerWord];  // of 255; 0 ends the list
  };

  // lexicon_check.cpp: the tables' contents, checked once at open.
  void CheckTexts() const;
  void CheckWords() const;
  void CheckPatterns() const;
  void CheckWordClasses() const;

  const TrigramModel* trigrams_ = nullptr;
  const Word* words_ = nullptr;
  const char* pool_ = nullptr;
  std::size_t pool_size_ = 0;
  const Pattern* patterns_ = nullptr;
  const char* pattern_pool_ = nullptr;
  std::size_t pattern_pool_size_ = 0;
  const std::uint64_t* pair_keys_ = nullptr;
  const std::uint32_t* pair_counts_ = nullptr;
  const std::int16_t* ngram_ = nullptr;
  const std::uint32_t* hash_ = nullptr;
  std::uint32_t hash_slots_ = 0;
  const WordTags* word_tags_ = nullptr;
  const float* tag_moves_ = nullptr;   // P(next tag | tag), row by row
  const float* tag_shares_ = nullptr;  // P(tag)
  std::uint32_t tag_count_ = 0;

  std::uint32_t word_count_ = 0;
  std::uint32_t pattern_count_ = 0;
  std::uint32_t pair_count_ = 0;
  std::uint32_t start_context_count_ = 0;
  std::uint32_t start_context_types_ = 0;
  std::uint64_t pair_total_ = 0;
};

}  // namespace cluewright::solver
