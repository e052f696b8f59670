#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "key.h"
#include "letters.h"
#include "lexicon.h"

namespace cluewright::solver {

struct ClimbedKey {
  Key key{};
  double score = 0;  // the running text's log probability under the letter model
};

// The letters read through a key by the running-text letter model, in 1/256 nats, every letter
// after the third.
long RunningScore(const Lexicon& lexicon, std::span<const std::int8_t> letters, const Key& key);

// Keys for letters without word breaks, found by climbing the running-text letter model from
// random keys (a fixed seed: the same clue always gives the same keys), the hints held fixed.
// The best distinct keys that any climb ended on, at most `keep`, best first.
std::vector<ClimbedKey> ClimbUnbrokenKeys(const Lexicon& lexicon,
                                          std::span<const std::int8_t> letters,
                                          std::span<const Hint> hints, bool allow_self,
                                          std::size_t keep);

}  // namespace cluewright::solver
