#pragma once

#include <QRect>
#include <QSize>
#include <vector>

namespace cluewright::helpviewer {

// What the help window is placed around. Rectangles are in the screen's coordinates and include
// the windows' frames (title bars and borders).
struct HelpRoom {
  QRect screen;  // the screen's available area: panels left out
  QRect caller;  // the calling window's frame
  // The parts of the caller the help should leave in view, from the most to the least wanted;
  // the last one is never covered, however small the help gets.
  std::vector<QRect> keep;
  QSize wanted;  // the help window's size, frame included
  QSize least;   // the smallest help window whose page is readable, frame included
};

struct HelpPlace {
  QRect help;
  QRect caller;  // where the caller goes: moved only to make room
};

// The first of these that gives the help at least its readable size wins: beside, below or above
// the whole caller; the same with the caller moved to an edge of the screen; then the same for
// each smaller part to keep. Within one, the arrangement with the largest help wins. Where none
// gives the readable size, the largest room that leaves the last part in view is taken. Neither
// window is ever placed off the screen.
HelpPlace PlaceHelp(const HelpRoom& room);

}  // namespace cluewright::helpviewer
