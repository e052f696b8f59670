#pragma once

#include <array>

#include "letters.h"

class QKeyEvent;

namespace cluewright::ui {

class LetterBox;

// The letter box a key moves the focus to from box `from`: Left and Right to the enabled box
// before or after it, Home and End to the first or last enabled one. -1 when the key is none of
// these; `from` itself when no enabled box lies that way, the focus then staying where it is.
int LetterBoxForKey(const std::array<LetterBox*, kLetterCount>& boxes, int from,
                    const QKeyEvent& key);

}  // namespace cluewright::ui
