#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "letters.h"

// Readers of outside text: each is a small pure function so that a fuzz harness can call it.
namespace cluewright::solver {

using cluewright::Hint;

// UTF-8 to UTF-16. Returns the offset of the first byte that does not begin or continue a valid
// sequence (overlong forms, surrogates and values past U+10FFFF are invalid), or nothing.
std::optional<std::size_t> DecodeUtf8(std::string_view bytes, std::u16string& text);
// Unpaired surrogates become U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

// "Q=T" or "Q=T,R=S", either case, spaces around the parts allowed. Appends to `hints`; returns
// an error message, empty when the text is well formed.
std::string ParseHints(std::string_view text, std::vector<Hint>& hints);

// One puzzle line of a batch file: id, letters, cipher, hint, separated by tabs. The hint may be
// empty or left out with its tab; columns after the fourth are not looked at.
struct BatchLine {
  std::string_view id;
  std::string_view letters;
  std::string_view cipher;
  std::string_view hint;
};
// Returns an error message, empty when the line has at least the first three columns.
std::string ParseBatchLine(std::string_view line, BatchLine& out);

}  // namespace cluewright::solver
