#pragma once

#include <vector>

#include "best_keys.h"
#include "prepared_clue.h"

namespace cluewright::solver {

struct Found {
  std::vector<ScoredKey> keys;  // scored on single-word frequencies; open letters left -1
  std::vector<int> order;       // the words searched, most constrained first
  bool truncated = false;       // too many near rivals: a beam finished the search
};

// The keys that score best on single-word frequencies, by deepening: each pass finds every key
// scoring above a floor, most constrained word first, and the floor drops until the best key
// found leads it by kTuning.rerank_window, so that the ranking sees every close rival. When the
// passes run out of work, a beam search instead.
Found SearchKeys(const PreparedClue& prepared);

}  // namespace cluewright::solver
