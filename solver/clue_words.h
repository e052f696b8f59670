#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "letters.h"

namespace cluewright::solver {

inline constexpr std::int8_t kApostrophe = -1;
// Longer runs of letters are split into words of this length.
inline constexpr std::size_t kMaxWordLength = 64;

struct ClueToken {
  bool sentence_start = false;
  // After a comma, semicolon, colon, bracket, double quote or a dash that joins no two letters.
  bool clause_start = false;
  int word = 0;  // index into ClueWords::words
};

// The clue's words: runs of letters, with apostrophes between letters kept (DON'T, IT'S).
struct ClueWords {
  std::vector<std::vector<std::int8_t>> words;  // distinct, by first use; kApostrophe kept
  std::vector<int> occurrences;                 // per distinct word
  std::vector<ClueToken> tokens;                // in clue order
};

// After `scored_tokens` words, only words that bring a letter not seen yet are kept, which
// bounds the work on a very long clue.
ClueWords SplitClue(std::u16string_view clue, std::size_t scored_tokens);

// The words of a clue that the solver scores, and that the hints short of the answer judge by.
inline constexpr std::size_t kScoredTokens = 300;

}  // namespace cluewright::solver
