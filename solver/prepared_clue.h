#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "candidates.h"
#include "clue_words.h"
#include "input.h"

namespace cluewright::solver {

// A clue made ready for the search: its scored words, each with the dictionary readings that fit
// the hints and a guess of what it scores outside the dictionary, and the hints as a partial key.
struct PreparedClue {
  ClueWords clue;
  std::vector<CipherWord> words;  // per distinct word of `clue`
  Mapping hinted;                 // the hints' letters placed
  std::uint32_t hinted_letters = 0;
  int letter_count = 0;  // in the scored words, each use counted
  bool varied = false;   // its letters could be English, so an answer may be certain
};

// Expects hints that passed CheckHints.
PreparedClue PrepareForSearch(CandidateTable& table, std::u16string_view clue,
                              const std::vector<Hint>& hints, bool allow_self);

}  // namespace cluewright::solver
