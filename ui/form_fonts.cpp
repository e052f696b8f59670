#include "form_fonts.h"

#include <QStringList>

namespace cluewright::ui {

QFont CourierFont(qreal point_size) {
  // Fontconfig's stand-in for Courier draws Q almost like O at this size, and telling cipher
  // letters apart is the whole job here: prefer the fixed font the program installs.
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(point_size);
  return font;
}

QFont SansSerifFont(qreal point_size, bool bold) {
  QFont font(QStringLiteral("sans-serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(point_size);
  font.setBold(bold);
  return font;
}

}  // namespace cluewright::ui
