#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "lexicon.h"

// What opening the word data checks beyond the header: everything the solver later trusts
// without looking (a word's text inside its pool, a pattern's words inside the list and of its
// length, a word class inside the tables, numbers that are numbers). Each check is one pass over a
// table, a few instructions a word, so a start stays cheap.
namespace cluewright::solver {
namespace {

[[noreturn]] void Refuse(const char* what) {
  throw std::runtime_error(std::string("solver data: ") + what);
}

// Word and pattern texts hold lower-case letters and apostrophes, the pools zero bytes between
// them. Flags are or-ed rather than tested, here and below, so that the loops have no branch and
// the compiler can make them vector code: the checks cost well under a millisecond.
bool OnlyWordBytes(const char* pool, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(pool);
  unsigned char bad = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = bytes[i];
    const bool letter = static_cast<unsigned char>(c - 'a') <= 'z' - 'a';
    bad |= static_cast<unsigned char>(!(letter | (c == '\'') | (c == 0)));
  }
  return bad == 0;
}

// A text inside its pool. What it holds there is checked where it is read, as letters.
bool TextFits(std::uint32_t offset, std::uint16_t length, std::size_t size) {
  return (length > 0) & (offset <= size) & (length <= size - offset);
}

}  // namespace

void Lexicon::CheckTexts() const {
  if (!OnlyWordBytes(pool_, pool_size_)) Refuse("a word holds a character no word has");
  if (!OnlyWordBytes(pattern_pool_, pattern_pool_size_)) {
    Refuse("a word pattern holds a character no pattern has");
  }
}

void Lexicon::CheckWords() const {
  unsigned outside = 0, no_probability = 0;
  const std::size_t pool_size = pool_size_;
  const Word* const words = words_;
  for (std::uint32_t id = 0; id < word_count_; ++id) {
    const Word& w = words[id];
    outside |= (w.length > kMaxWordLength) | !TextFits(w.text_offset, w.length, pool_size);
    // False for NaN as for infinity: a log of a share lies in [-FLT_MAX, 0].
    no_probability |= !((w.log_prob <= 0) & (w.log_prob >= -std::numeric_limits<float>::max()));
  }
  if (outside) Refuse("a word's text lies outside the words");
  if (no_probability) Refuse("a word's odds are no probability");
}

// Patterns tile the word list in order, each over words of its own length, so that a pattern's
// range never reaches past the list and every word read through it is as long as the pattern.
void Lexicon::CheckPatterns() const {
  std::uint32_t next_word = 0;
  for (std::uint32_t i = 0; i < pattern_count_; ++i) {
    const Pattern& p = patterns_[i];
    if (!TextFits(p.text_offset, p.length, pattern_pool_size_)) {
      Refuse("a word pattern lies outside the patterns");
    }
    if (p.first_word != next_word || p.word_count > word_count_ - next_word) {
      Refuse("a word pattern's words lie outside the words");
    }
    bool other_length = false;
    for (std::uint32_t id = p.first_word; id < p.first_word + p.word_count; ++id) {
      other_length |= words_[id].length != p.length;
    }
    if (other_length) Refuse("a word is filed under another word pattern");
    next_word += p.word_count;
  }
  if (next_word != word_count_) Refuse("a word has no word pattern");
}

void Lexicon::CheckWordClasses() const {
  unsigned char bad = 0;
  const WordTags* const tags = word_tags_;
  const std::uint32_t tag_count = tag_count_;
  for (std::uint32_t id = 0; id < word_count_; ++id) {
    for (int j = 0; j < kTagsPerWord; ++j) {
      bad |= static_cast<unsigned char>((tags[id].share[j] != 0) & (tags[id].tag[j] >= tag_count));
    }
  }
  if (bad) Refuse("a word's class is not one of the classes");
  for (std::uint32_t i = 0; i < tag_count_ * tag_count_; ++i) {
    if (!std::isfinite(tag_moves_[i]) || tag_moves_[i] < 0)
      Refuse("a class move is no probability");
  }
  for (std::uint32_t t = 0; t < tag_count_; ++t) {
    if (!std::isfinite(tag_shares_[t]) || tag_shares_[t] <= 0) {
      Refuse("a class share is no probability");
    }
  }
}

}  // namespace cluewright::solver
