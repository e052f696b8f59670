#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "source_reading.h"

namespace cluewright::lexicon_maker {

// Word classes from the Brown tags: each word's likeliest tags and tag-to-tag odds.
struct TagModel {
  std::uint32_t tag_count = 0;
  std::vector<std::uint8_t> word_tags;  // lexicon_layout::WordTags per word, in id order
  std::vector<float> moves;             // P(next tag | tag), row by row
  std::vector<float> shares;            // P(tag)
};

// Tag 0 is the start of a sentence. Words Brown lacks take the tags of rare Brown words with the
// same ending.
TagModel MakeTagModel(const std::vector<TaggedSentence>& tagged,
                      const std::vector<std::string>& words);

}  // namespace cluewright::lexicon_maker
