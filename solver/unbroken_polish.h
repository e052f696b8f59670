#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "key.h"
#include "language_model.h"
#include "lexicon.h"

namespace cluewright::solver {

// A key for letters without word breaks climbed by the words they split into (word_split.h):
// each step tries the few swaps of two letters' readings that the letter model likes best and
// takes the first that reads as likelier words. Letters in `fixed` (bits by cipher letter) keep
// their reading.
// The keys one swap from `key` that the letter model likes best, at most `count`: the rivals a
// reading must beat by a clear margin to be sure.
std::vector<Key> NearKeys(const Lexicon& lexicon, std::span<const std::int8_t> letters,
                          const Key& key, std::uint32_t fixed, bool allow_self, std::size_t count);

Key PolishByWords(const Lexicon& lexicon, const LanguageModel& model,
                  std::span<const std::int8_t> letters, Key key, std::uint32_t fixed,
                  bool allow_self);

}  // namespace cluewright::solver
