#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "candidates.h"
#include "key.h"
#include "language_model.h"

namespace cluewright::solver {

// Letters that only words outside the dictionary hold ("open"), read by the letter model.
class OpenLetters {
 public:
  // `order` holds the words the search placed, which hold every letter.
  OpenLetters(const LanguageModel& model, const std::vector<CipherWord>& words,
              const std::vector<int>& order, bool allow_self)
      : model_(model), words_(words), order_(order), allow_self_(allow_self) {}

  // Gives each open letter of `key` the plain letter the letter model likes best.
  void Fill(Key& key) const;

  // The kTuning.other_fills of `keys` whose words holding the `open` letters the letter model
  // likes best, best first.
  std::vector<Key> LikeliestFills(const std::vector<Key>& keys, std::uint32_t open) const;

 private:
  // A searched word with the letter being chosen, read once; only the letter's places change
  // from one plain letter to the next.
  struct Reading {
    std::string text;
    std::vector<std::size_t> at;  // the letter's places
    int occurrences;
  };
  std::vector<Reading> ReadingsWith(const Key& key, int cipher) const;
  int BestPlain(std::vector<Reading>& readings, const std::array<bool, kLetters>& used,
                int cipher) const;

  const LanguageModel& model_;
  const std::vector<CipherWord>& words_;
  const std::vector<int>& order_;
  bool allow_self_;
};

// The key with one `open` letter read as a plain letter not `used`, or two open letters trading
// theirs.
std::vector<Key> OpenLetterMoves(const Key& key, std::uint32_t open, std::uint32_t used,
                                 bool allow_self);

}  // namespace cluewright::solver
