/*
 * Orders n-grams by their word ids alone and rounds log values to 16-bit steps.
 */
#include "grams.h"

#include <algorithm>
#include <cmath>

namespace cluewright::trigram_tool {

bool ByWords(const Gram& a, const Gram& b) {
  return std::lexicographical_compare(a.w, a.w + 3, b.w, b.w + 3);
}

std::int16_t StepsOfNats(double nats) {
  const double steps = std::round(nats * solver::TrigramModel::kStepsPerNat);
  // The clamp comes before the cast, which is undefined for a double out of range.
  return static_cast<std::int16_t>(std::clamp(steps, -32767.0, 32767.0));
}

}  // namespace cluewright::trigram_tool
