#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ordered_map.h"

namespace cluewright::lexicon_maker {

// The letter model for words outside the dictionary, int16[27^4] in 1/256 nats: types weighted
// by log count, each order's estimate mixed with the next shorter context's (Witten-Bell), down
// to a flat one. `words` in id order.
std::vector<std::int16_t> MakeLetterModel(const std::vector<std::string>& words,
                                          const OrderedMap<double>& counts);

}  // namespace cluewright::lexicon_maker
