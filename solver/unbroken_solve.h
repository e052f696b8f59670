#pragma once

#include <string_view>

#include "lexicon.h"
#include "solver.h"

namespace cluewright::solver {

// A clue without word breaks: keys climbed by the running-text letter model (unbroken_climb.h),
// then each read as its likeliest split into words (word_split.h) and ranked by the whole
// language model over those words, so a reading of English words beats one of English-like
// letters. Each answer keeps the clue's layout and gives its words apart.
Result SolveUnbroken(const Lexicon& lexicon, std::u16string_view clue, const Options& options);

}  // namespace cluewright::solver
