#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "language_model.h"

namespace cluewright::solver {

struct WordSplit {
  std::vector<std::size_t> ends;  // where each word ends, in letters from the start
  double score = 0;               // the words alone, by the language model
  bool all_words = true;          // no stretch of letters is outside the dictionary
};

// The likeliest reading of plain letters (0 to 25) run together as dictionary words, each
// weighed alone; letters no word takes are one-letter stretches at a heavy cost.
WordSplit SplitIntoWords(const Lexicon& lexicon, const LanguageModel& model,
                         std::span<const std::int8_t> plain);

}  // namespace cluewright::solver
