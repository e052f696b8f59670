#pragma once

#include <QString>
#include <string>

// The one place where the core's UTF-16 text meets Qt's.
namespace cluewright::forms {

QString ToQString(const std::u16string& text);
std::u16string ToU16(const QString& text);

}  // namespace cluewright::forms
