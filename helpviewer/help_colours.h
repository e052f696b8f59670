#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace cluewright::helpviewer {

// The least contrast of text on its background that the help's pages keep (WCAG's AA level).
inline constexpr double kReadableContrast = 4.5;

// WCAG 2's contrast ratio of two colours: 1 for equal ones, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// The wanted colour, moved towards the text's colour until it stands out enough from the
// background; the text's own colour where even that does not do.
QColor ReadableOn(const QColor& wanted, const QColor& text, const QColor& background);

// The pages' colours, from the desktop's palette: the help file's own style sheet sets none.
QString PageStyleSheet(const QPalette& palette);

}  // namespace cluewright::helpviewer
