/*
 * Filters bytes on their way to another stream buffer, turning control characters into visible
 * escapes. Both overflow and xsputn feed Put one byte at a time, and a lead byte 0xC2 is
 * remembered between calls until the next byte or the destructor settles it.
 */
#include "escaping_buffer.h"

#include <cstdio>

namespace cluewright::cli {
namespace {

constexpr unsigned char kC1Lead = 0xC2;  // U+0080 to U+00BF in UTF-8

bool Passes(unsigned char c) { return c >= 0x20 || c == '\n' || c == '\t' || c == '\r'; }

std::string Escaped(const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

EscapingBuffer::~EscapingBuffer() {
  if (held_lead_) to_->sputc(static_cast<char>(kC1Lead));
  to_->pubsync();
}

bool EscapingBuffer::Write(const std::string& text) {
  return to_->sputn(text.data(), static_cast<std::streamsize>(text.size())) ==
         static_cast<std::streamsize>(text.size());
}

bool EscapingBuffer::Put(unsigned char c) {
  if (held_lead_) {
    held_lead_ = false;
    if (c >= 0x80 && c <= 0x9F) return Write(Escaped("\\u%04x", c));
    if (to_->sputc(static_cast<char>(kC1Lead)) == traits_type::eof()) return false;
  }
  if (c == kC1Lead) {
    held_lead_ = true;
    return true;
  }
  if (c == 0x7F || !Passes(c)) return Write(Escaped("\\x%02x", c));
  return to_->sputc(static_cast<char>(c)) != traits_type::eof();
}

EscapingBuffer::int_type EscapingBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return Put(static_cast<unsigned char>(traits_type::to_char_type(c))) ? c : traits_type::eof();
}

std::streamsize EscapingBuffer::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) {
    if (!Put(static_cast<unsigned char>(s[i]))) return i;
  }
  return n;
}

// A lead byte still held stays held: what follows it decides how it is written.
int EscapingBuffer::sync() { return to_->pubsync(); }

}  // namespace cluewright::cli
