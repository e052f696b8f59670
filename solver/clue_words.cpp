/*
 * Cuts a clue into words in one pass: letters and in-word apostrophes gather in a buffer, and any
 * other character flushes it into a token that points to its distinct word. Sentence and clause
 * marks met between words wait in two flags until the next flushed word takes them.
 */
#include "clue_words.h"

#include <string>
#include <unordered_map>

namespace cluewright::solver {
namespace {

bool EndsSentence(char16_t c) { return c == u'.' || c == u'!' || c == u'?'; }

// Whether clue[i] ends a clause; a hyphen inside a word (T-SHIRT) does not.
bool EndsClause(std::u16string_view clue, std::size_t i) {
  switch (clue[i]) {
    case u',':
    case u';':
    case u':':
    case u'(':
    case u')':
    case u'"':
    case u'\u201C':
    case u'\u201D':
    case u'\u2013':
    case u'\u2014':
      return true;
    case u'-':
      // The edge tests come first, so neither neighbour is read outside the clue.
      return i == 0 || i + 1 == clue.size() || CipherLetter(clue[i - 1]) < 0 ||
             CipherLetter(clue[i + 1]) < 0;
    default:
      return false;
  }
}

}  // namespace

ClueWords SplitClue(std::u16string_view clue, std::size_t scored_tokens) {
  ClueWords out;
  std::unordered_map<std::string, int> seen;
  std::vector<std::int8_t> current;
  bool sentence_start = true;
  bool clause_start = false;
  std::uint32_t seen_letters = 0;
  auto flush = [&] {
    if (current.empty()) return;
    const std::uint32_t before = seen_letters;
    for (std::int8_t c : current) {
      if (c >= 0) seen_letters |= 1u << c;
    }
    if (out.tokens.size() < scored_tokens || seen_letters != before) {
      // The size before the push is the new word's index: THE CAT THE gives tokens 0, 1, 0 and
      // occurrences 2, 1.
      auto [it, added] = seen.try_emplace(std::string(current.begin(), current.end()),
                                          static_cast<int>(out.words.size()));
      if (added) {
        out.words.push_back(current);
        out.occurrences.push_back(0);
      }
      ++out.occurrences[it->second];
      out.tokens.push_back({sentence_start, clause_start, it->second});
    }
    // Cleared for a dropped word too, so its marks do not pass to a later one.
    sentence_start = false;
    clause_start = false;
    current.clear();
  };
  for (std::size_t i = 0; i < clue.size(); ++i) {
    const int k = CipherLetter(clue[i]);
    if (k >= 0) {
      // No word is this long; cutting it keeps the letter model's work in proportion.
      if (current.size() >= kMaxWordLength) flush();
      current.push_back(static_cast<std::int8_t>(k));
    } else if (IsApostropheInWord(clue, i) && current.size() < kMaxWordLength) {
      current.push_back(kApostrophe);
    } else {
      // Must run before the flags are set, as it clears them and the mark belongs to the next
      // word.
      flush();
      if (EndsSentence(clue[i])) sentence_start = true;
      if (EndsClause(clue, i)) clause_start = true;
    }
  }
  flush();
  return out;
}

}  // namespace cluewright::solver
