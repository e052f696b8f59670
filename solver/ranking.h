#pragma once

#include "language_model.h"
#include "prepared_clue.h"
#include "search.h"
#include "solver.h"

namespace cluewright::solver {

// Ranks the keys the search found again under the whole language model (word pairs and word
// classes), with letters only words outside the dictionary hold filled by the letter model, the
// keys read in context, climbed from and filled otherwise joining them; the lead of the best
// over the second decides "certain". The answers' keys are as scored, their texts not rendered.
Result RankKeys(const LanguageModel& model, const PreparedClue& prepared, const Found& found,
                const Options& options);

}  // namespace cluewright::solver
