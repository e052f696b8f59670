/*
 * Opens the word data in place and answers lookups over it. The constructor points each table at
 * its section of the caller's bytes, has the contents checked and adds up the pair total; nothing
 * is copied but the header's fields, so the bytes must outlive the Lexicon and the views it
 * returns. Find turns a text into a word id, and that id then indexes the words and their classes
 * and forms the pair keys, without further bounds tests.
 */
#include "lexicon.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace cluewright::solver {
namespace {

using lexicon_layout::kNgramSize;

template <typename T>
const T* Section(std::span<const std::byte> bytes, std::uint32_t offset, std::size_t count) {
  // The offset is tested before it is subtracted, and the room is divided rather than the count
  // multiplied, so damaged numbers cannot wrap round. With 100 bytes, offset 40 and 8-byte
  // elements, at most 60 / 8 = 7 fit. An aligned offset is enough because the constructor requires
  // an aligned start.
  if (offset % alignof(T) != 0 || offset > bytes.size() ||
      count > (bytes.size() - offset) / sizeof(T)) {
    throw std::runtime_error("solver data: a section lies outside the data");
  }
  return reinterpret_cast<const T*>(bytes.data() + offset);
}

// A text pool runs from its offset to the next section's; one that ends before it starts is
// damage (its size would wrap round).
std::size_t SectionSpan(std::uint32_t offset, std::uint32_t next) {
  if (next < offset) throw std::runtime_error("solver data: sections out of order");
  return next - offset;
}

}  // namespace

Lexicon::Lexicon(std::span<const std::byte> bytes) {
  LexiconHeader header;
  if (bytes.size() < sizeof(header) ||
      reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(std::uint64_t) != 0) {
    throw std::runtime_error("solver data: too short or misaligned");
  }
  std::memcpy(&header, bytes.data(), sizeof(header));
  if (header.magic != LexiconHeader::kMagic || header.version != LexiconHeader::kVersion ||
      header.ngram_order != 4 || header.running_order != 4) {
    throw std::runtime_error("solver data: unknown format");
  }
  if (header.file_size != bytes.size()) {
    throw std::runtime_error("solver data: " + std::to_string(bytes.size()) + " bytes, not the " +
                             std::to_string(header.file_size) + " its header gives");
  }
  print_ = header.print;
  word_count_ = header.word_count;
  pattern_count_ = header.pattern_count;
  pair_count_ = header.pair_count;
  start_context_count_ = header.start_context_count;
  start_context_types_ = header.start_context_types;
  words_ = Section<Word>(bytes, header.words_offset, word_count_);
  pool_size_ = SectionSpan(header.pool_offset, header.patterns_offset);
  pool_ = Section<char>(bytes, header.pool_offset, pool_size_);
  patterns_ = Section<Pattern>(bytes, header.patterns_offset, pattern_count_);
  pattern_pool_size_ = SectionSpan(header.pattern_pool_offset, header.pair_keys_offset);
  pattern_pool_ = Section<char>(bytes, header.pattern_pool_offset, pattern_pool_size_);
  pair_keys_ = Section<std::uint64_t>(bytes, header.pair_keys_offset, pair_count_);
  pair_counts_ = Section<std::uint32_t>(bytes, header.pair_counts_offset, pair_count_);
  ngram_ = Section<std::int16_t>(bytes, header.ngram_offset, kNgramSize);
  running_ = Section<std::int16_t>(bytes, header.running_offset, lexicon_layout::kRunningSize);
  hash_slots_ = header.hash_slots;
  // Find masks the hash with hash_slots_ - 1, which works as a modulo for powers of two alone: 8 &
  // 7 is 0, but 12 & 11 is 8. More slots than words leaves room for an empty one to end a probe.
  if (hash_slots_ == 0 || (hash_slots_ & (hash_slots_ - 1)) != 0 || hash_slots_ <= word_count_) {
    throw std::runtime_error("solver data: bad word table");
  }
  hash_ = Section<std::uint32_t>(bytes, header.hash_offset, hash_slots_);
  tag_count_ = header.tag_count;
  // The upper limit also keeps the table size computed below small: at most 255 * 255 + 255 =
  // 65280 numbers.
  if (header.tags_per_word != kTagsPerWord || tag_count_ == 0 || tag_count_ > 255) {
    throw std::runtime_error("solver data: bad word classes");
  }
  word_tags_ = Section<WordTags>(bytes, header.word_tags_offset, word_count_);
  tag_moves_ =
      Section<float>(bytes, header.tag_tables_offset, tag_count_ * tag_count_ + tag_count_);
  // The shares follow the moves in one section: with 3 tags, 9 moves and then the shares from
  // index 9.
  tag_shares_ = tag_moves_ + tag_count_ * tag_count_;
  // The checks read through the members, so they run once the tables are set, and before any
  // lookup relies on them.
  CheckTexts();
  CheckWords();
  CheckPatterns();
  CheckWordClasses();
  // Sentence starts count as a context too, so the total begins with theirs.
  pair_total_ = start_context_count_;
  for (std::uint32_t i = 0; i < word_count_; ++i) pair_total_ += words_[i].context_count;
}

double Lexicon::ClassRatio(std::uint32_t first, std::uint32_t second) const {
  const WordTags& next = word_tags_[second];
  double ratio = 0;
  // A zero share ends a word's list of tags, so the used ones must come first.
  for (int j = 0; j < kTagsPerWord && next.share[j] != 0; ++j) {
    const int t2 = next.tag[j];
    double move = 0;
    if (first == kNoWord) {
      move = tag_moves_[t2];  // from the start of a sentence, tag 0
    } else {
      const WordTags& prev = word_tags_[first];
      for (int i = 0; i < kTagsPerWord && prev.share[i] != 0; ++i) {
        move += prev.share[i] / 255.0 * tag_moves_[prev.tag[i] * tag_count_ + t2];
      }
    }
    // Shares are stored in 255ths. A word with one tag at 255, a move of 0.2 and a tag share of
    // 0.05 gives a ratio of 4. CheckWordClasses refuses a tag share of zero, so the division
    // holds.
    ratio += next.share[j] / 255.0 * move / tag_shares_[t2];
  }
  return ratio;
}

std::uint32_t Lexicon::Find(std::string_view text) const {
  // Bounded even in a table with no empty slot; an id past the words is treated as a miss, which
  // the word checks at open make impossible for our own data.
  std::uint32_t h = lexicon_layout::WordHash(text);
  for (std::uint32_t probe = 0; probe < hash_slots_; ++probe, ++h) {
    // A slot holds the word id plus one, which leaves 0 to mean empty.
    const std::uint32_t slot = hash_[h & (hash_slots_ - 1)];
    if (slot == 0 || slot > word_count_) return kNoWord;
    if (this->text(slot - 1) == text) return slot - 1;
  }
  return kNoWord;
}

std::string_view Lexicon::text(std::uint32_t word) const {
  return {pool_ + words_[word].text_offset, words_[word].length};
}

std::span<const Lexicon::Word> Lexicon::WordsWithPattern(std::string_view pattern,
                                                         std::uint32_t* first) const {
  const Pattern* end = patterns_ + pattern_count_;
  // The binary search needs the patterns sorted by text. It stops at the first one not less than
  // the key, which may be a different pattern, hence the comparison after it.
  const Pattern* it = std::lower_bound(patterns_, end, pattern, [&](const Pattern& p, auto key) {
    return std::string_view(pattern_pool_ + p.text_offset, p.length) < key;
  });
  if (it == end || std::string_view(pattern_pool_ + it->text_offset, it->length) != pattern) {
    *first = 0;
    return {};
  }
  *first = it->first_word;
  return {words_ + it->first_word, it->word_count};
}

std::uint32_t Lexicon::PairCount(std::uint32_t first, std::uint32_t second) const {
  // Sentence starts are filed under the id one past the last word. Keys sort by first word, then
  // second: the pair 2, 5 has the key 0x200000005.
  const std::uint32_t a = first == kNoWord ? word_count_ : first;
  const std::uint64_t key = (std::uint64_t{a} << 32) | second;
  const std::uint64_t* end = pair_keys_ + pair_count_;
  const std::uint64_t* it = std::lower_bound(pair_keys_, end, key);
  return (it != end && *it == key) ? pair_counts_[it - pair_keys_] : 0;
}

std::uint32_t Lexicon::ContextCount(std::uint32_t first) const {
  // kNoWord has no entry in words_, so its count is kept apart, from the header.
  return first == kNoWord ? start_context_count_ : words_[first].context_count;
}

std::uint32_t Lexicon::ContextTypes(std::uint32_t first) const {
  return first == kNoWord ? start_context_types_ : words_[first].context_types;
}

}  // namespace cluewright::solver
