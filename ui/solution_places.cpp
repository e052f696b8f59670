/*
 * Converts positions between a clue and its rendered solution by adding up how many units each
 * clue character renders as. When every width is 1 both directions skip the walk; otherwise they
 * count from the clue's start.
 */
#include "solution_places.h"

#include <algorithm>

namespace cluewright::ui {

SolutionPlaces::SolutionPlaces(std::u16string_view clue,
                               const std::array<std::size_t, kLetterCount>& widths)
    : clue_(clue), widths_(widths) {
  aligned_ = std::all_of(widths_.begin(), widths_.end(), [](std::size_t w) { return w == 1; });
}

std::size_t SolutionPlaces::Width(char16_t c) const {
  const int letter = CipherLetter(c);
  return letter < 0 ? 1 : widths_[static_cast<std::size_t>(letter)];
}

std::size_t SolutionPlaces::ClueIndexAt(std::size_t position) const {
  if (aligned_) return std::min(position, clue_.size());
  // If the first character renders as 3 units and the second as 1, positions 0 to 2 give index 0
  // and position 3 gives 1.
  std::size_t rendered = 0;
  for (std::size_t i = 0; i < clue_.size(); ++i) {
    rendered += Width(clue_[i]);
    if (rendered > position) return i;
  }
  return clue_.size();
}

std::size_t SolutionPlaces::SolutionPositionOf(std::size_t index) const {
  index = std::min(index, clue_.size());
  if (aligned_) return index;
  std::size_t rendered = 0;
  for (std::size_t i = 0; i < index; ++i) rendered += Width(clue_[i]);
  return rendered;
}

std::size_t LetterIndexAtCursor(std::u16string_view clue, std::size_t index) {
  if (index < clue.size() && CipherLetter(clue[index]) >= 0) return index;
  // An index equal to the length is allowed, so a cursor at the very end still finds the last
  // letter.
  if (index > 0 && index <= clue.size() && CipherLetter(clue[index - 1]) >= 0) return index - 1;
  return clue.size();
}

int CipherLetterAtCursor(std::u16string_view clue, std::size_t index) {
  const std::size_t at = LetterIndexAtCursor(clue, index);
  return at < clue.size() ? CipherLetter(clue[at]) : -1;
}

}  // namespace cluewright::ui
