#pragma once

#include <QString>
#include <QStringList>

namespace cluewright::ui {

// The answers offered, likeliest first, as rich text with the words that tell them apart marked
// (bold and underlined, so it shows without colour): in the likeliest, each word another answer
// has otherwise; in the others, each word unlike the likeliest's. The rest is plain text, escaped.
QStringList MarkDifferingWords(const QStringList& answers);

}  // namespace cluewright::ui
