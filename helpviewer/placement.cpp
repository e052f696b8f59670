#include "placement.h"

#include <algorithm>
#include <array>

namespace cluewright::helpviewer {
namespace {

constexpr int kGap = 4;

struct Side {
  QRect room;  // the free part of the screen on that side of the caller
  bool horizontal;
};

long long Area(QSize size) { return static_cast<long long>(size.width()) * size.height(); }

// Moves the rectangle inside the screen, as far as it fits there.
QRect Inside(QRect place, const QRect& screen) {
  place.moveRight(std::min(place.right(), screen.right()));
  place.moveBottom(std::min(place.bottom(), screen.bottom()));
  place.moveLeft(std::max(place.left(), screen.left()));
  place.moveTop(std::max(place.top(), screen.top()));
  return place;
}

// The window's rectangle against the caller's edge on that side, aligned with the caller.
QRect AgainstCaller(const QRect& caller, const Side& side, QSize size) {
  QRect place(QPoint(caller.left(), caller.top()), size);
  if (side.horizontal) {
    place.moveLeft(side.room.left() > caller.left() ? caller.right() + 1 + kGap
                                                    : caller.left() - kGap - size.width());
  } else {
    place.moveTop(side.room.top() > caller.top() ? caller.bottom() + 1 + kGap
                                                 : caller.top() - kGap - size.height());
  }
  return place;
}

}  // namespace

QRect PlaceBeside(const QRect& caller, QSize wanted, const QRect& screen, bool may_shrink) {
  wanted = wanted.boundedTo(screen.size());
  const std::array<Side, 4> sides{{
      {QRect(QPoint(caller.right() + 1 + kGap, screen.top()), screen.bottomRight()), true},
      {QRect(screen.topLeft(), QPoint(caller.left() - 1 - kGap, screen.bottom())), true},
      {QRect(QPoint(screen.left(), caller.bottom() + 1 + kGap), screen.bottomRight()), false},
      {QRect(screen.topLeft(), QPoint(screen.right(), caller.top() - 1 - kGap)), false},
  }};
  // The side that holds the most of the window; an earlier side unless a later one is clearly
  // better, so that a pixel does not send the window above the caller rather than beside it.
  const Side* best = nullptr;
  QSize best_size;
  for (const Side& side : sides) {
    const QSize fits = wanted.boundedTo(side.room.isValid() ? side.room.size() : QSize(0, 0));
    if (best == nullptr || Area(fits) * 20 > Area(best_size) * 21) {
      best = &side;
      best_size = fits;
    }
  }
  if (best_size == wanted) return Inside(AgainstCaller(caller, *best, wanted), screen);
  if (may_shrink && best_size.width() >= kSmallestBeside.width() &&
      best_size.height() >= kSmallestBeside.height()) {
    return Inside(AgainstCaller(caller, *best, best_size), screen);
  }
  // No side has room: as close to that side as the screen allows, over the caller's edge.
  return Inside(AgainstCaller(caller, *best, wanted), screen);
}

}  // namespace cluewright::helpviewer
