#pragma once

#include <string>
#include <vector>

#include "ordered_map.h"
#include "source_reading.h"

namespace cluewright::lexicon_maker {

struct LexiconInputs {
  OrderedMap<double> counts;                  // every word, in the order its count was settled
  std::vector<TaggedSentence> tagged;         // the Brown corpus
  std::vector<std::string> source_checksums;  // the sources' SHA-256s, for the header's print
};

// The bytes of lexicon.bin (solver/lexicon_layout.h). Word ids follow the words' letter
// patterns, then their counts, most frequent first, then their texts.
std::vector<char> MakeLexicon(const LexiconInputs& inputs);

}  // namespace cluewright::lexicon_maker
