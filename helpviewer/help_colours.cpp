/*
 * Derives the help pages' style sheet from the desktop palette. PageStyleSheet settles the body
 * text first, because the heading and link colour is then moved towards that text; both are
 * measured against the page background by ContrastRatio. No state is kept between calls.
 */
#include "help_colours.h"

#include <algorithm>
#include <cmath>

namespace cluewright::helpviewer {
namespace {

// Turns an sRGB channel, 0 to 1, into linear light, which the luminance weights need.
double Channel(double value) {
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) +
         0.0722 * Channel(rgb.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double share) {
  const auto mixed = [share](float a, float b) { return a + (b - a) * share; };
  return QColor::fromRgbF(mixed(from.redF(), to.redF()), mixed(from.greenF(), to.greenF()),
                          mixed(from.blueF(), to.blueF()));
}

// Black or white, whichever stands out more, where the palette's text itself does not.
QColor TextOn(const QColor& text, const QColor& background) {
  if (ContrastRatio(text, background) >= kReadableContrast) return text;
  // The two ratios multiply to 21, so the better one is at least about 4.58 and always readable.
  return ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
             ? QColor(Qt::black)
             : QColor(Qt::white);
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double first = Luminance(a);
  const double second = Luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& text, const QColor& background) {
  constexpr int kSteps = 10;
  // Step 0 tries the wanted colour unchanged and step 10 the text colour, so the smallest shift,
  // in tenths, that reaches 4.5 wins.
  for (int step = 0; step <= kSteps; ++step) {
    const QColor tried = Mix(wanted, text, static_cast<double>(step) / kSteps);
    if (ContrastRatio(tried, background) >= kReadableContrast) return tried;
  }
  return text;
}

QString PageStyleSheet(const QPalette& palette) {
  const QColor page = palette.color(QPalette::Base);
  const QColor text = TextOn(palette.color(QPalette::Text), page);
  const QColor heading = ReadableOn(palette.color(QPalette::Link), text, page);
  return QStringLiteral(
             "body { color: %1; background-color: %2; }\n"
             "h1, h2, a { color: %3; }\n")
      .arg(text.name(), page.name(), heading.name());
}

}  // namespace cluewright::helpviewer
