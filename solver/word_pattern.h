#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "input.h"
#include "lexicon.h"

namespace cluewright::solver {

// The word of a text as a clue holds it: without the punctuation around it ("QKVY!", "'QKV'"),
// which a word's pattern does not include. Punctuation inside is left for CheckPatternWord.
std::u16string_view PatternWord(std::u16string_view text);

// An error message for a text that is not one cipher word (letters, with apostrophes between
// them as in DON'T), empty when it is one.
std::string CheckPatternWord(std::u16string_view word);

// The dictionary words, lower case and most common first, that the cipher word can stand for:
// same letter pattern, agreeing with the known letters (which may name letters outside the
// word: their plain letters are taken), and, unless allowed, no letter standing for itself.
// At most `top` of them. Expects a word that passed CheckPatternWord.
std::vector<std::string> WordsOfPattern(const Lexicon& lexicon, std::u16string_view word,
                                        const std::vector<Hint>& known, bool allow_self,
                                        std::size_t top);

}  // namespace cluewright::solver
