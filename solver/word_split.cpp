/*
 * Splits a run of letters into words by dynamic programming over positions. best[i] holds the top
 * score for the first i letters, from[i] where the last piece starts, and stray[i] whether that
 * piece is a lone letter outside the dictionary. Pieces only lead forward, so best[start] is final
 * when the loop reaches it. No letters give a score of 0, no ends and all_words left true.
 */
#include "word_split.h"

#include <algorithm>
#include <limits>
#include <string>

namespace cluewright::solver {
namespace {

// Longer than the words a split is worth trying.
constexpr std::size_t kLongestWord = 20;
// A letter no dictionary word takes: below any word, so that it is used only where none fits.
constexpr double kStrayLetter = -16.0;

}  // namespace

WordSplit SplitIntoWords(const Lexicon& lexicon, const LanguageModel& model,
                         std::span<const std::int8_t> plain) {
  const std::size_t n = plain.size();
  std::vector<double> best(n + 1, -std::numeric_limits<double>::infinity());
  std::vector<std::size_t> from(n + 1, 0);
  std::vector<bool> stray(n + 1, false);
  best[0] = 0;
  std::string text;
  for (std::size_t start = 0; start < n; ++start) {
    if (best[start] == -std::numeric_limits<double>::infinity()) continue;
    if (best[start] + kStrayLetter > best[start + 1]) {
      best[start + 1] = best[start] + kStrayLetter;
      from[start + 1] = start;
      stray[start + 1] = true;
    }
    text.clear();
    for (std::size_t end = start + 1; end <= std::min(n, start + kLongestWord); ++end) {
      text.push_back(static_cast<char>('a' + plain[end - 1]));
      const std::uint32_t id = lexicon.Find(text);
      if (id == Lexicon::kNoWord) continue;
      const double score = best[start] + model.AloneLogProb(id);
      if (score > best[end]) {
        best[end] = score;
        from[end] = start;
        stray[end] = false;
      }
    }
  }
  WordSplit split;
  split.score = best[n];
  // Follows from back to the start, so the ends are gathered last first: pieces of 3 and 4 letters
  // give 7, 3, which the reversal turns into 3, 7.
  for (std::size_t end = n; end > 0; end = from[end]) {
    split.ends.push_back(end);
    split.all_words = split.all_words && !stray[end];
  }
  std::reverse(split.ends.begin(), split.ends.end());
  return split;
}

}  // namespace cluewright::solver
