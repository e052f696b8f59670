#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grams.h"
#include "lexicon.h"

namespace cluewright::trigram_tool {

// Word-pair and word-triple counts of connected text, in the lexicon's ids (TrigramModel's:
// the sentence's start and end, and X's as the possessive of X). A word the lexicon lacks
// breaks the run of context.
class TextCounts {
 public:
  explicit TextCounts(const solver::Lexicon& lexicon);

  // Plain text: sentences end at '.', '!' or '?' and at a blank line; words are runs of letters
  // and apostrophes, read in lower case.
  void AddText(std::string_view text);
  // A Brown corpus file: tokens "word/tag", the tag "." ending a sentence.
  void AddTaggedText(std::string_view text);
  // A WordNet data file: each line's gloss (after '|'), its parts split at ';'.
  void AddGlosses(std::string_view text);

  // A back-off model by absolute discounting: pairs and triples seen at least `least` times
  // are stored, each less `discount`; a word alone by its share of the words.
  Grams Model(std::uint32_t least, double discount) const;

 private:
  void Word(std::string_view word);
  void EndSentence();
  void Count(std::uint32_t id);

  const solver::Lexicon& lexicon_;
  std::uint32_t ids_;
  std::vector<std::uint64_t> singles_;
  std::unordered_map<std::uint64_t, std::uint32_t> pairs_;
  std::unordered_map<std::uint64_t, std::uint32_t> triples_;
  std::uint32_t h1_, h2_;  // the words before, kNoContext where none
  bool in_sentence_ = false;
};

}  // namespace cluewright::trigram_tool
