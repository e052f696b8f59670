#pragma once

#include <array>
#include <cstdint>

namespace cluewright::solver {

inline constexpr int kLetters = 26;

// Plain letter (0 to 25) of each cipher letter, or -1 where it is open or the clue lacks the
// letter. Read the other way round, the cipher letter of each plain letter.
using Key = std::array<std::int8_t, kLetters>;

// A key with every letter open.
inline Key OpenKey() {
  Key key;
  key.fill(-1);
  return key;
}

}  // namespace cluewright::solver
