#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "grams.h"
#include "lexicon.h"

namespace cluewright::trigram_tool {

// Trigram data (solver/trigram_model.h) in memory, aligned as a mapped file is.
struct TrigramData {
  std::vector<std::uint64_t> words;
  std::size_t size = 0;
  std::span<const std::byte> bytes() const {
    return {reinterpret_cast<const std::byte*>(words.data()), size};
  }
};

// Lays the model out as trigram data for `lexicon`. A trigram whose first two words are no
// bigram could not be reached, and is dropped.
TrigramData LayOut(const Grams& grams, const solver::Lexicon& lexicon);

}  // namespace cluewright::trigram_tool
