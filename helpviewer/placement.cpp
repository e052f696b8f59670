#include "placement.h"

#include <algorithm>
#include <array>

namespace cluewright::helpviewer {
namespace {

constexpr int kGap = 4;

// Moves the rectangle inside the area as far as its size allows, the top left winning.
QRect Inside(QRect place, const QRect& area) {
  place.moveRight(std::min(place.right(), area.right()));
  place.moveBottom(std::min(place.bottom(), area.bottom()));
  place.moveLeft(std::max(place.left(), area.left()));
  place.moveTop(std::max(place.top(), area.top()));
  return place;
}

qint64 Area(const QSize& size) { return qint64{size.width()} * size.height(); }

// The help in one strip of the screen beside the kept part: as large as wanted and the strip
// allow, next to that part, lined up with the caller.
QRect InStrip(const QRect& strip, const QRect& caller, const QSize& wanted, bool beside) {
  QRect help(QPoint(), wanted.boundedTo(strip.size()));
  if (beside) {
    help.moveTop(caller.top());
  } else {
    help.moveLeft(caller.center().x() - help.width() / 2);
  }
  return Inside(help, strip);
}

struct Candidate {
  QRect help;
  QRect caller;
};

// The four strips of the screen outside the kept part, each holding the help.
std::array<Candidate, 4> AroundKept(const QRect& kept, const HelpRoom& room, const QRect& caller) {
  const QRect& screen = room.screen;
  const QRect right(QPoint(kept.right() + 1 + kGap, screen.top()), screen.bottomRight());
  const QRect left(screen.topLeft(), QPoint(kept.left() - 1 - kGap, screen.bottom()));
  const QRect below(QPoint(screen.left(), kept.bottom() + 1 + kGap), screen.bottomRight());
  const QRect above(screen.topLeft(), QPoint(screen.right(), kept.top() - 1 - kGap));
  return {{{InStrip(right, caller, room.wanted, true), caller},
           {InStrip(left, caller, room.wanted, true), caller},
           {InStrip(below, caller, room.wanted, false), caller},
           {InStrip(above, caller, room.wanted, false), caller}}};
}

// The caller against each edge of the screen, the other way kept where it was.
std::array<QRect, 4> CallerAtEdges(const HelpRoom& room) {
  const QRect inside = Inside(room.caller, room.screen);
  std::array<QRect, 4> at{inside, inside, inside, inside};
  at[0].moveLeft(room.screen.left());
  at[1].moveRight(room.screen.right());
  at[2].moveTop(room.screen.top());
  at[3].moveBottom(room.screen.bottom());
  // A caller taller or wider than the screen keeps its title bar on it.
  for (QRect& place : at) place = Inside(place, room.screen);
  return at;
}

bool Readable(const QRect& help, const QSize& least) {
  return help.isValid() && help.width() >= least.width() && help.height() >= least.height();
}

// The candidates for keeping one part in view, the caller where it is first, then moved.
std::vector<std::vector<Candidate>> Tiers(const QRect& part, const HelpRoom& room) {
  std::vector<std::vector<Candidate>> tiers(2);
  for (const Candidate& c : AroundKept(part, room, room.caller)) tiers[0].push_back(c);
  const QRect inside = Inside(room.caller, room.screen);
  for (const QRect& moved : CallerAtEdges(room)) {
    if (moved == room.caller) continue;
    // The kept part moves with the caller.
    const QRect kept = part.translated(moved.topLeft() - room.caller.topLeft());
    for (const Candidate& c : AroundKept(kept, room, moved)) tiers[1].push_back(c);
  }
  if (inside != room.caller) tiers[0].clear();  // a caller off the screen is brought back first
  return tiers;
}

// The candidate with the largest help, the first of equals; null when there is none.
const Candidate* Largest(const std::vector<Candidate>& candidates, const QSize& least) {
  const Candidate* best = nullptr;
  for (const Candidate& c : candidates) {
    if (!Readable(c.help, least)) continue;
    if (best == nullptr || Area(c.help.size()) > Area(best->help.size())) best = &c;
  }
  return best;
}

}  // namespace

HelpPlace PlaceHelp(const HelpRoom& room) {
  std::vector<QRect> parts{room.caller};
  parts.insert(parts.end(), room.keep.begin(), room.keep.end());
  for (const QRect& part : parts) {
    for (const auto& tier : Tiers(part, room)) {
      if (const Candidate* best = Largest(tier, room.least)) return {best->help, best->caller};
    }
  }
  // No room for a readable page: the most there is beside the last part, which stays in view.
  const QSize any(1, 1);
  Candidate fallback{QRect(), Inside(room.caller, room.screen)};
  for (const auto& tier : Tiers(parts.back(), room)) {
    if (const Candidate* best = Largest(tier, any)) {
      if (!fallback.help.isValid() || Area(best->help.size()) > Area(fallback.help.size())) {
        fallback = *best;
      }
    }
  }
  // A caller as large as the screen leaves no room at all: the help goes over its lower part.
  if (!fallback.help.isValid()) {
    fallback.help = QRect(QPoint(), room.wanted.boundedTo(room.screen.size()));
    fallback.help.moveBottomRight(room.screen.bottomRight());
  }
  return {fallback.help, fallback.caller};
}

}  // namespace cluewright::helpviewer
