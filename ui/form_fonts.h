#pragma once

#include <QFont>

namespace cluewright::ui {

// "Courier" as a fixed-pitch font, whatever the machine calls its typewriter font.
QFont CourierFont(qreal point_size);

// "MS Sans Serif" as the system's sans-serif font.
QFont SansSerifFont(qreal point_size, bool bold);

}  // namespace cluewright::ui
