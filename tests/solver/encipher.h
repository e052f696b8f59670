#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "clue_words.h"
#include "key.h"
#include "language_model.h"

namespace cluewright::solver::testing {

// A substitution with no letter standing for itself.
inline constexpr std::string_view kKey = "QWERTYUIOPASDFGHJKLZXCVBNM";

// Enciphers plain text, keeping each letter's case and every other character.
inline std::string Encipher(std::string_view plain, std::string_view key = kKey) {
  std::string out(plain);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = key[c - 'A'];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(key[c - 'a'] - 'A' + 'a');
  }
  return out;
}

inline std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The clue's words read through `key`, one space between them, '?' where a letter is open.
inline std::string ReadThrough(const ClueWords& clue, const Key& key) {
  std::string text;
  for (const ClueToken& t : clue.tokens) {
    if (!text.empty()) text += ' ';
    text += LanguageModel::PlainOf(clue.words[t.word], key);
  }
  return text;
}

}  // namespace cluewright::solver::testing
