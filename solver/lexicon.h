#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "lexicon_layout.h"

namespace cluewright::solver {

class TrigramModel;

using LexiconHeader = lexicon_layout::Header;

// Read-only view over the word data made by tools/lexicon. Nothing is parsed at
// start: the tables are used where they lie (mapped from the file), so loading costs no time.
class Lexicon {
 public:
  static constexpr std::uint32_t kNoWord = 0xFFFFFFFFu;

  using Word = lexicon_layout::Word;
  using Pattern = lexicon_layout::Pattern;

  // Checks the header (magic, version, the whole file's size), the sections' bounds and every
  // table's offsets, lengths, ids and numbers; throws std::runtime_error when they do not fit, so
  // that damaged or foreign data is refused here and never read out of bounds later.
  explicit Lexicon(std::span<const std::byte> bytes);

  std::uint32_t word_count() const { return word_count_; }
  // The header's print of the sources and the word list (see lexicon_layout::Header).
  std::uint64_t print() const { return print_; }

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

  // Natural log of P(letter | three letters before) in running text read without word breaks,
  // in 1/256 nats; each letter 0 to 25, `context` the three letters before in base 26.
  int RunningSteps(int context, int next) const { return running_[context * 26 + next]; }

 private:
  static constexpr int kTagsPerWord = lexicon_layout::kTagsPerWord;
  using WordTags = lexicon_layout::WordTags;
  // Longer than any English word we keep; a longer one is damage.
  static constexpr std::uint16_t kMaxWordLength = 64;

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
  const std::int16_t* running_ = nullptr;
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
  std::uint64_t print_ = 0;
};

}  // namespace cluewright::solver
