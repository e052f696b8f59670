#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace cluewright::solver {

// A run of letters this long with no break is no single word: the clue has its breaks taken out.
inline constexpr std::size_t kUnbrokenRunLetters = 20;
// Equal groups of letters: at least this many whole ones of at least this many letters (five is
// the usual), the last one possibly shorter.
inline constexpr std::size_t kMinGroups = 4;
inline constexpr std::size_t kMinGroupLetters = 4;

// Whether the clue is printed without word breaks: nothing but letters and white space, and
// either one long run of letters or letters in equal groups.
bool HasNoWordBreaks(std::u16string_view clue);

// The clue's cipher letters (0 to 25) in order, everything else left out.
std::vector<std::int8_t> RunningLetters(std::u16string_view clue);

}  // namespace cluewright::solver
