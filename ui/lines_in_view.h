#pragma once

#include <cstddef>
#include <utility>

class QPlainTextEdit;

namespace cluewright::ui {

// The units of a box's text in view, from the first line shown to the last (start and end). The
// blocks in view are laid out, keeping their shaped text from then on: a block that lets it go
// shapes its whole text again for each mark placed, each cursor put and each paint.
std::pair<std::size_t, std::size_t> UnitsInView(const QPlainTextEdit& box);

}  // namespace cluewright::ui
