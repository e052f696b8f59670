#pragma once

#include <QString>
#include <QStringList>

namespace cluewright::ui {

// The answers offered as rich text, each word where the answers differ marked (bold and
// underlined, so it shows without colour); the rest escaped as plain text.
QStringList MarkDifferingWords(const QStringList& answers);

}  // namespace cluewright::ui
