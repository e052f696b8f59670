#pragma once

#include <cstdint>
#include <string_view>

// The layout of lexicon.bin, written by tools/lexicon (make-lexicon-data) and read by Lexicon:
// little-endian, mapped in place. Each section starts at its offset, on 8 bytes, in the order
// of the offsets in the header; the text pools run to the next section.
namespace cluewright::solver::lexicon_layout {

struct Header {
  static constexpr std::uint32_t kMagic = 0x584C5743;  // "CWLX"
  static constexpr std::uint32_t kVersion = 4;

  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t word_count;
  std::uint32_t pattern_count;
  std::uint32_t pair_count;
  std::uint32_t ngram_order;          // the letter model's: three letters of context, 4
  std::uint32_t start_context_count;  // word pairs that start a sentence
  std::uint32_t start_context_types;  // distinct words that start one
  std::uint32_t words_offset;         // Word[word_count]
  std::uint32_t pool_offset;          // the words' texts
  std::uint32_t patterns_offset;      // Pattern[pattern_count]
  std::uint32_t pattern_pool_offset;  // the patterns' texts
  std::uint32_t pair_keys_offset;     // uint64[pair_count]: first word << 32 | second, sorted
  std::uint32_t pair_counts_offset;   // uint32[pair_count]
  std::uint32_t ngram_offset;         // int16[27^4]: the letter model, 1/256 nats
  std::uint32_t hash_offset;          // uint32[hash_slots]: word id + 1 by the text's FNV-1a
  std::uint32_t word_tags_offset;     // WordTags[word_count]
  std::uint32_t tag_tables_offset;    // float[tag_count^2] class moves, float[tag_count] shares
  std::uint32_t hash_slots;
  std::uint32_t file_size;
  std::uint32_t tag_count;
  std::uint32_t tags_per_word;
  std::uint32_t running_offset;  // int16[26^4]: letters of running text without breaks
  std::uint32_t running_order;   // three letters of context, 4
  // SourcesPrint of the sources' checksums and the word list: data keyed by word ids (the
  // trigram data) copies it and is refused by any other word list.
  std::uint64_t print;
};
static_assert(sizeof(Header) == 104);

constexpr int kNgramOrder = 4;
constexpr int kAlphabet = 27;  // word boundary, then a to z
constexpr std::size_t kNgramSize = 27 * 27 * 27 * 27;
constexpr int kTagsPerWord = 4;
// The running-text model: P(letter | three letters before) over text with its spaces and
// punctuation taken out, the way a clue printed without word breaks reads.
constexpr int kRunningAlphabet = 26;
constexpr std::size_t kRunningSize = 26 * 26 * 26 * 26;

struct Word {
  std::uint32_t text_offset;
  std::uint16_t length;
  std::uint16_t flags;
  float log_prob;               // natural log of the word's share of running text
  std::uint32_t context_count;  // word pairs in the Brown corpus that start with it
  std::uint32_t context_types;  // distinct words that follow it there
};
static_assert(sizeof(Word) == 20);

struct Pattern {
  std::uint32_t text_offset;
  std::uint16_t length;
  std::uint16_t pad;
  std::uint32_t first_word;
  std::uint32_t word_count;
};
static_assert(sizeof(Pattern) == 16);

// A word's likeliest Brown tags; tag 0 is the start of a sentence.
struct WordTags {
  std::uint8_t tag[kTagsPerWord];
  std::uint8_t share[kTagsPerWord];  // of 255; 0 ends the list
};
static_assert(sizeof(WordTags) == 8);

// The word table's hash of a word's text.
constexpr std::uint32_t WordHash(std::string_view text) {
  std::uint32_t h = 0x811C9DC5u;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
  return h;
}

// FNV-1a, 64 bits, over pieces each followed by a zero byte: the sources' checksums, then the
// words in id order.
class SourcesPrint {
 public:
  void Add(std::string_view piece) {
    for (char c : piece) Mix(static_cast<unsigned char>(c));
    Mix(0);
  }
  std::uint64_t value() const { return h_; }

 private:
  void Mix(unsigned char c) { h_ = (h_ ^ c) * 0x100000001B3u; }
  std::uint64_t h_ = 0xCBF29CE484222325u;
};

}  // namespace cluewright::solver::lexicon_layout
