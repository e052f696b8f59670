/*
 * Sorts a word's candidates by plain letter, once per distinct letter, into the flat tables that
 * Group slices.
 */
#include "letter_groups.h"

#include <algorithm>
#include <array>

namespace cluewright::solver {

void LetterGroups::Build(const std::int8_t* plain, std::size_t count, std::size_t letters) {
  built_ = true;
  count_ = count;
  letters_ = letters;
  by_plain_.resize(letters * count);
  start_.assign(letters * 27, 0);
  for (std::size_t j = 0; j < letters; ++j) {
    std::uint32_t* group = &start_[j * 27];
    // Counting one slot up turns the running sum into starts: readings 0, 0, 2 give 0, 2, 2, 3.
    for (std::size_t i = 0; i < count; ++i) ++group[plain[i * letters + j] + 1];
    for (int p = 0; p < 26; ++p) group[p + 1] += group[p];
    std::array<std::uint32_t, 26> next;
    std::copy(group, group + 26, next.begin());
    for (std::size_t i = 0; i < count; ++i) {
      by_plain_[j * count + next[plain[i * letters + j]]++] = static_cast<std::uint32_t>(i);
    }
  }
}

}  // namespace cluewright::solver
