#pragma once

#include <vector>

#include "grams.h"
#include "lexicon.h"
#include "trigram_model.h"

namespace cluewright::trigram_tool {

// One model of a mix: its n-grams, the same laid out to look up, and its share.
struct MixPart {
  const Grams* grams;
  const solver::TrigramModel* model;
  double share;
};

// One back-off model for the parts mixed as probabilities: every n-gram any part stores gets
// the parts' probabilities mixed by share, each part backing off its own way where it lacks it;
// the back-off weights are worked out anew, so that each history's probabilities still sum as
// the parts' do. The shares should sum to 1.
Grams Mix(const std::vector<MixPart>& parts, const solver::Lexicon& lexicon);

}  // namespace cluewright::trigram_tool
