#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "puzzle_view.h"

class QWidget;

namespace cluewright::ui {

class LetterBox;
class LetterCaption;
class LetterCountRow;

// The counts shown under the letter boxes and the duplicate marks on them, recomputed from the
// clue and the boxes on every change; nothing is kept between changes but what the controls show.
class LetterAids {
 public:
  // The arrays are the window's own, filled before the first change arrives.
  LetterAids(const std::array<LetterCaption*, kLetterCount>& letters,
             const std::array<LetterBox*, kLetterCount>& boxes)
      : letters_(letters), boxes_(boxes) {}

  // Places a count under each box, in the free band above the buttons.
  void CreateCounts(QWidget* client);
  void ClueChanged(const std::array<std::int64_t, kLetterCount>& counts);
  void LettersChanged();

 private:
  const std::array<LetterCaption*, kLetterCount>& letters_;
  const std::array<LetterBox*, kLetterCount>& boxes_;
  LetterCountRow* counts_ = nullptr;
};

}  // namespace cluewright::ui
