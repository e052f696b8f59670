#pragma once

#include <QRect>
#include <QSize>

namespace cluewright::helpviewer {

// The narrowest help window placed beside its caller: contents and a topic both readable.
inline constexpr int kReadableWidth = 640;
// The lowest help window placed over the lower part of the screen.
inline constexpr int kLowestHeight = 320;

// Where the help window goes so that the user sees both it and what matters of its caller:
// beside the caller, on the side with more room, where that room is at least kReadableWidth;
// otherwise over the lower part of the screen, below keep (the part of the caller to keep in
// view) where at least kLowestHeight is left there. It is never off the screen. With may_shrink
// the window is fitted to the room found; without it, a size the user chose is kept. All
// rectangles are in screen coordinates and include frames.
QRect PlaceHelp(const QRect& caller, const QRect& keep, QSize wanted, const QRect& screen,
                bool may_shrink);

}  // namespace cluewright::helpviewer
