#include "placement.h"

#include <algorithm>

namespace cluewright::helpviewer {
namespace {

constexpr int kGap = 4;

// Moves the rectangle inside the screen; it must not be larger than the screen.
QRect Inside(QRect place, const QRect& screen) {
  place.moveRight(std::min(place.right(), screen.right()));
  place.moveBottom(std::min(place.bottom(), screen.bottom()));
  place.moveLeft(std::max(place.left(), screen.left()));
  place.moveTop(std::max(place.top(), screen.top()));
  return place;
}

}  // namespace

QRect PlaceHelp(const QRect& caller, const QRect& keep, QSize wanted, const QRect& screen,
                bool may_shrink) {
  wanted = wanted.boundedTo(screen.size());
  const int right_room = screen.right() - caller.right() - kGap;
  const int left_room = caller.left() - screen.left() - kGap;
  const bool right = right_room >= left_room;
  const int room = std::max(right_room, left_room);
  const int beside_width = may_shrink ? std::min(wanted.width(), room) : wanted.width();
  if (room >= kReadableWidth && beside_width <= room) {
    QRect place(QPoint(0, caller.top()), QSize(beside_width, wanted.height()));
    place.moveLeft(right ? caller.right() + 1 + kGap : caller.left() - kGap - beside_width);
    return Inside(place, screen);
  }
  // Over the lower part of the screen, centred under the caller.
  int height = wanted.height();
  if (may_shrink) {
    const int below_keep = screen.bottom() - (keep.isValid() ? keep.bottom() : caller.top()) - kGap;
    height = std::clamp(below_keep, std::min(kLowestHeight, wanted.height()), wanted.height());
  }
  QRect place(QPoint(0, 0), QSize(wanted.width(), height));
  place.moveCenter(QPoint(caller.center().x(), 0));
  place.moveBottom(screen.bottom());
  return Inside(place, screen);
}

}  // namespace cluewright::helpviewer
