#pragma once

#include <vector>

#include "candidates.h"
#include "clue_words.h"
#include "key.h"
#include "language_model.h"

namespace cluewright::solver {

// Reads a clue word by word in its own order, each word in the context of those before it, and
// keeps the likeliest partial keys after each word (kTuning.context_beam_*). The search bounds
// each word alone, so a reading whose words are rare alone but likely together ("TO ERR IS
// HUMAN") can fall below the floor where it stops; read in order, its context carries it.
// `words` are the search's candidates per clue word; `start` holds the hinted letters. Returns
// the best keys found, best first; letters of words read outside the dictionary stay open (-1).
std::vector<Key> ContextBeam(const LanguageModel& model, const ClueWords& clue,
                             const std::vector<CipherWord>& words, const Mapping& start);

}  // namespace cluewright::solver
