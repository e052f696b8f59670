#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "letters.h"

namespace cluewright::ui {

// Where each clue character stands in the solution as the model renders it: a cipher letter as
// its guess or "_", anything else as itself. While every guess is one unit long, as nearly always,
// the two line up unit for unit and nothing is read.
class SolutionPlaces {
 public:
  // widths[i]: the units letter i renders as, its guess's length or 1 for "_". The clue must
  // outlive this object.
  SolutionPlaces(std::u16string_view clue, const std::array<std::size_t, kLetterCount>& widths);

  // The clue character whose rendering holds the solution's unit at `position`; past the end,
  // the clue's length.
  std::size_t ClueIndexAt(std::size_t position) const;
  // Where the rendering of clue character `index` starts; past the end, the solution's length.
  std::size_t SolutionPositionOf(std::size_t index) const;

 private:
  std::size_t Width(char16_t c) const;

  std::u16string_view clue_;
  std::array<std::size_t, kLetterCount> widths_;
  bool aligned_ = true;
};

// The cipher letter at a cursor standing before clue character `index`: that character's, or when
// it is none, the one before's (the cursor just after a word); -1 when neither is a letter.
int CipherLetterAtCursor(std::u16string_view clue, std::size_t index);
// The clue index of that letter, or the clue's length when there is none.
std::size_t LetterIndexAtCursor(std::u16string_view clue, std::size_t index);

}  // namespace cluewright::ui
