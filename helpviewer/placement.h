#pragma once

#include <QRect>
#include <QSize>

namespace cluewright::helpviewer {

// The smallest help window worth placing beside its caller rather than over it.
inline constexpr QSize kSmallestBeside{360, 280};

// Where a window of the size wanted goes so that it covers as little of the caller as the
// screen allows: beside it, right, left, below or above, whichever holds the most of it. With
// may_shrink the window is made to fit that side, down to kSmallestBeside; without it, a size
// the user chose is kept and the window stays on the screen. All rectangles include frames.
QRect PlaceBeside(const QRect& caller, QSize wanted, const QRect& screen, bool may_shrink);

}  // namespace cluewright::helpviewer
