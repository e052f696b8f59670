#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lexicon.h"

namespace cluewright::solver {

// A distinct clue word and the dictionary words that can stand for it.
struct CipherWord {
  std::vector<std::int8_t> cipher;    // letters, kApostrophe for an apostrophe
  std::vector<std::int8_t> distinct;  // its distinct cipher letters, in order of first use
  std::uint32_t mask = 0;
  int occurrences = 0;
  int letter_count = 0;
  float outside = 0;               // what a reading outside the dictionary is guessed to score
  std::vector<float> log_prob;     // per candidate, best first
  std::vector<std::int8_t> plain;  // per candidate, the plain letter of each distinct letter
};

// "hello" gives "abccd"; apostrophes stay.
std::string PatternOf(const std::int8_t* cipher, std::size_t length);

// Fills in the candidates of `word` (its cipher and occurrences set): the dictionary words of
// the same letter pattern, and possessives of them for "X'S", that agree with the letters
// fixed so far (-1 where open) and, unless allowed, map no letter to itself.
void FindCandidates(const Lexicon& lexicon, const std::array<std::int8_t, 26>& fixed_plain,
                    const std::array<std::int8_t, 26>& fixed_cipher, bool allow_self,
                    CipherWord& word);

}  // namespace cluewright::solver
