#include "prepared_clue.h"

#include <algorithm>
#include <array>

#include "tuning.h"

namespace cluewright::solver {
namespace {

// English of any length has more letters than a few, none of them taking a large share; a clue
// of one letter or a few repeated may fit words the model likes, but nothing makes it English.
bool LettersVariedAsEnglish(const std::array<int, kLetters>& uses, int letter_count) {
  const auto distinct = std::count_if(uses.begin(), uses.end(), [](int n) { return n > 0; });
  const int most = *std::max_element(uses.begin(), uses.end());
  return distinct >= kTuning.english_min_distinct_letters &&
         most <= kTuning.english_max_letter_share * letter_count;
}

void CountLetters(PreparedClue& p) {
  std::array<int, kLetters> uses{};
  for (const ClueToken& t : p.clue.tokens) {
    for (std::int8_t c : p.clue.words[t.word]) {
      if (c < 0) continue;
      ++p.letter_count;
      ++uses[static_cast<std::size_t>(c)];
    }
  }
  p.varied = LettersVariedAsEnglish(uses, p.letter_count);
}

}  // namespace

PreparedClue PrepareForSearch(CandidateTable& table, std::u16string_view clue,
                              const std::vector<Hint>& hints, bool allow_self) {
  PreparedClue p{SplitClue(clue, kScoredTokens), {}, {}, 0, 0, false};
  for (const Hint& h : hints) {
    p.hinted.to_plain[h.cipher] = static_cast<std::int8_t>(h.plain);
    p.hinted.to_cipher[h.plain] = static_cast<std::int8_t>(h.cipher);
    p.hinted.used |= 1u << h.plain;
    p.hinted_letters |= 1u << h.cipher;
  }
  CountLetters(p);
  p.words.resize(p.clue.words.size());
  for (std::size_t i = 0; i < p.words.size(); ++i) {
    CipherWord& w = p.words[i];
    w.cipher = p.clue.words[i];
    w.occurrences = p.clue.occurrences[i];
    FindCandidates(table, p.hinted.to_plain, p.hinted.to_cipher, allow_self, w);
    w.outside =
        kTuning.outside_word + kTuning.outside_letter_guess * static_cast<float>(w.letter_count);
  }
  return p;
}

}  // namespace cluewright::solver
