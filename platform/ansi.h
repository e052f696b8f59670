#pragma once

#include <optional>
#include <string>
#include <string_view>

// The system's 8-bit ("ANSI") character set, which on this platform is Windows-1252, and the
// upper-casing that goes with it.
namespace cluewright::platform {

// The byte that stands for c, or nothing when the code page cannot represent it.
std::optional<unsigned char> AnsiByte(char16_t c);
char16_t AnsiChar(unsigned char byte);

// Unrepresentable characters become "?".
std::string ToAnsi(std::u16string_view text);
std::u16string FromAnsi(std::string_view bytes);

// Only a to z: other scripts' case rules must not turn a character into a cipher letter. Inline,
// since rendering asks it of every clue character.
constexpr char16_t AnsiUpper(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace cluewright::platform
