/*
 * Copies text between std::u16string and QString unit by unit and by length, so nothing is
 * re-encoded and embedded NULs survive.
 */
#include "qt_text.h"

namespace cluewright::forms {

QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

}  // namespace cluewright::forms
