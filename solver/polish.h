#pragma once

#include <cstdint>
#include <vector>

#include "candidates.h"
#include "clue_words.h"
#include "key.h"
#include "language_model.h"

namespace cluewright::solver {

struct Polished {
  Key key;  // the best key reached
  double score = 0;
  bool has_rival = false;  // whether some move was scored at all
  Key rival{};             // the best key one move from it
  double rival_score = 0;
};

// Climbs from `key` under the whole model (trigrams in context), one cipher letter at a time:
// given a plain letter no other letter holds, or traded with the letter that holds it. The
// search orders readings by single words, so a reading that only context favours can lie one
// letter from the key it found ("TO ME AWAKE" for "TO BE AWAKE"). A move that turns a dictionary
// word into one outside it is never scored: those are most moves, and they lose. A word move
// gives a clue word one of its readings from `words` (the search's candidates, per clue word)
// and may be followed by a letter move, which reaches a reading two changes away whose first
// change loses ("PARLOR KING A WELL" to "PAVLOV RING A BELL"). Letters in `fixed` (hints) keep
// their plain letters.
Polished Polish(const LanguageModel& model, const ClueWords& clue,
                const std::vector<CipherWord>& words, const Key& key, double score,
                std::uint32_t fixed, bool allow_self);

}  // namespace cluewright::solver
