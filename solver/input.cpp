/*
 * Turns outside text into checked values: UTF-8 to UTF-16 and back, lists of letter hints, and
 * tab-separated batch lines. Failure comes back as a return value, a byte offset or a message, and
 * the output may by then be partly filled. ParseBatchLine copies nothing: its columns are views
 * into the line, whose buffer must outlive them.
 */
#include "input.h"

namespace cluewright::solver {
namespace {

int LetterIndex(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  return -1;
}

// Expects a code point up to U+10FFFF that is no surrogate, which EncodeUtf8 ensures. U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::optional<std::size_t> DecodeUtf8(std::string_view bytes, std::u16string& text) {
  text.clear();
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      text.push_back(lead);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 could only begin overlong forms, so they fall through to the error along with
    // stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
      return i;
    }
    for (int k = 1; k <= extra; ++k) {
      // A sequence cut off by the end of the input gives bytes.size() as the offset.
      if (i + k >= bytes.size()) return i + k;
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return i + k;
      cp = (cp << 6) | (next & 0x3F);
      // Reject as soon as the prefix can only give an overlong form, a surrogate or too big.
      if (k == 1 && ((extra == 2 && cp < 0x20) || (extra == 3 && (cp < 0x10 || cp > 0x10F)) ||
                     (extra == 2 && cp >= 0x360 && cp < 0x380))) {
        // Here cp still lacks its last 6 or 12 bits: ED A0 gives 0x360, the prefix of surrogate
        // D800, and F4 90 gives 0x110, above 0x10F.
        return i + 1;
      }
    }
    if (cp < min) return i;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
      text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return std::nullopt;
}

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      // Steps over the low surrogate, which would otherwise be read again as unpaired and add a
      // U+FFFD.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string ParseHints(std::string_view text, std::vector<Hint>& hints) {
  while (true) {
    const std::size_t comma = text.find(',');
    std::string part;  // spaces may stand anywhere: "Q = T"
    for (char c : text.substr(0, comma)) {
      // Stops at 21 characters, one more than the message shows, so an overlong part is noticed
      // without copying all of it.
      if (c != ' ' && c != '\t' && part.size() <= 20) part.push_back(c);
    }
    // An empty part fails too, so empty text and a trailing comma ("Q=T,") are errors.
    if (part.size() != 3 || part[1] != '=' || LetterIndex(part[0]) < 0 ||
        LetterIndex(part[2]) < 0) {
      return "malformed hint \"" + part.substr(0, 20) + (part.size() > 20 ? "...\"" : "\"") +
             ": expected a cipher letter, '=' and a plain letter, like Q=T";
    }
    hints.push_back({LetterIndex(part[0]), LetterIndex(part[2])});
    if (comma == std::string_view::npos) return {};
    text.remove_prefix(comma + 1);
  }
}

std::string ParseBatchLine(std::string_view line, BatchLine& out) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view* columns[] = {&out.id, &out.letters, &out.cipher, &out.hint};
  // The loop may stop before the fourth column, and a reused `out` would keep the previous line's
  // hint.
  out.hint = {};
  for (int i = 0; i < 4; ++i) {
    const std::size_t tab = line.find('\t');
    // The hint may be left out with its tab, as editors drop a line's trailing tab.
    if (i < 2 && tab == std::string_view::npos) {
      return "expected 3 or 4 tab-separated columns (id, letters, cipher, hint), found " +
             std::to_string(i + 1);
    }
    *columns[i] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return {};
}

}  // namespace cluewright::solver
