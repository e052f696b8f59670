/*
 * Turns an arrow, Home or End key into a start index and a direction, then walks that way to the
 * first enabled box.
 */
#include "letter_keys.h"

#include <QKeyEvent>

#include "letter_box.h"

namespace cluewright::ui {

int LetterBoxForKey(const std::array<LetterBox*, kLetterCount>& boxes, int from,
                    const QKeyEvent& key) {
  // Arrow keys on the keypad carry KeypadModifier, so it is masked out; with Shift, Ctrl or Alt
  // held the key is left alone.
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return -1;
  int start = 0;
  int step = 0;
  switch (key.key()) {
    case Qt::Key_Left:
      start = from - 1;
      step = -1;
      break;
    case Qt::Key_Right:
      start = from + 1;
      step = 1;
      break;
    case Qt::Key_Home:
      start = 0;
      step = 1;
      break;
    case Qt::Key_End:
      start = kLetterCount - 1;
      step = -1;
      break;
    default:
      return -1;
  }
  // Left from box 0 starts at -1, so the loop never runs and 0 comes back.
  for (int i = start; i >= 0 && i < kLetterCount; i += step) {
    if (boxes[static_cast<std::size_t>(i)]->isEnabled()) return i;
  }
  return from;
}

}  // namespace cluewright::ui
