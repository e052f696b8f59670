/*
 * Chooses plain letters for cipher letters the dictionary words leave unread, judging by the
 * letter model alone. Fill settles one letter at a time: ReadingsWith spells out the searched
 * words that hold it, and BestPlain tries each free plain letter in them. LikeliestFills ranks
 * whole keys by the same score, each word counted as often as it occurs. OpenLetterMoves lists the
 * neighbours of a key and scores nothing.
 */
#include "open_letters.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "tuning.h"

namespace cluewright::solver {

// The searched words hold every letter; the rest of a long clue adds time, not evidence. Two
// rounds, so that letters chosen early see those chosen after them.
void OpenLetters::Fill(Key& key) const {
  // Gathered once, before anything is filled: by the second round these letters are no longer
  // negative in the key and could not be told from the others.
  std::uint32_t open = 0;
  for (int i : order_) {
    for (std::int8_t c : words_[i].distinct) {
      if (key[c] < 0) open |= 1u << c;
    }
  }
  if (open == 0) return;
  std::array<bool, kLetters> used{};
  for (std::int8_t p : key) {
    if (p >= 0) used[p] = true;
  }
  for (int round = 0; round < 2; ++round) {
    for (int c = 0; c < kLetters; ++c) {
      if (!(open >> c & 1)) continue;
      // Frees the letter's own choice from the first round so that it competes again; left marked
      // as used, it would be barred and the letter forced to change.
      if (key[c] >= 0) used[key[c]] = false;
      std::vector<Reading> readings = ReadingsWith(key, c);
      const int best = BestPlain(readings, used, c);
      key[c] = static_cast<std::int8_t>(best);
      if (best >= 0) used[best] = true;
    }
  }
}

std::vector<OpenLetters::Reading> OpenLetters::ReadingsWith(const Key& key, int cipher) const {
  std::vector<Reading> readings;
  for (int i : order_) {
    const CipherWord& w = words_[i];
    if (!(w.mask >> cipher & 1)) continue;
    // The text may still show the letter's earlier choice; BestPlain overwrites those places
    // before it scores.
    Reading r{LanguageModel::PlainOf(w.cipher, key), {}, w.occurrences};
    for (std::size_t j = 0; j < w.cipher.size(); ++j) {
      if (w.cipher[j] == cipher) r.at.push_back(j);
    }
    readings.push_back(std::move(r));
  }
  return readings;
}

// The free plain letter under which the readings score best, or -1 when none is free.
int OpenLetters::BestPlain(std::vector<Reading>& readings, const std::array<bool, kLetters>& used,
                           int cipher) const {
  int best = -1;
  double best_score = -std::numeric_limits<double>::infinity();
  for (int p = 0; p < kLetters; ++p) {
    if (used[p] || (p == cipher && !allow_self_)) continue;
    double sum = 0;
    for (Reading& r : readings) {
      for (const std::size_t i : r.at) r.text[i] = static_cast<char>('a' + p);
      sum += model_.LetterScore(r.text) * r.occurrences;
    }
    // Strictly greater, so a tie goes to the letter nearest a.
    if (sum > best_score) best_score = sum, best = p;
  }
  return best;
}

std::vector<Key> OpenLetters::LikeliestFills(const std::vector<Key>& keys,
                                             std::uint32_t open) const {
  std::vector<std::pair<double, std::size_t>> by_score;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    double sum = 0;
    for (int i : order_) {
      const CipherWord& w = words_[i];
      // Keys that differ only in open letters read the other words alike, so those would add the
      // same to each sum.
      if (w.mask & open) {
        sum += model_.LetterScore(LanguageModel::PlainOf(w.cipher, keys[k])) * w.occurrences;
      }
    }
    // Negated so that the ascending sort puts the likeliest first; equal scores keep the order of
    // `keys`.
    by_score.push_back({-sum, k});
  }
  // Keeps the sort within the list when there are fewer keys than the limit.
  const std::size_t keep = std::min(by_score.size(), kTuning.other_fills);
  std::partial_sort(by_score.begin(), by_score.begin() + static_cast<std::ptrdiff_t>(keep),
                    by_score.end());
  std::vector<Key> likeliest;
  for (std::size_t i = 0; i < keep; ++i) likeliest.push_back(keys[by_score[i].second]);
  return likeliest;
}

std::vector<Key> OpenLetterMoves(const Key& key, std::uint32_t open, std::uint32_t used,
                                 bool allow_self) {
  std::vector<Key> moves;
  for (int c = 0; c < kLetters; ++c) {
    if (!(open >> c & 1)) continue;
    for (int p = 0; p < kLetters; ++p) {
      // A letter's present plain letter is passed over only because `used` holds it; without that
      // bit the key itself would come back as a move.
      if (used >> p & 1 || (p == c && !allow_self)) continue;
      moves.push_back(key);
      moves.back()[c] = static_cast<std::int8_t>(p);
    }
    // Starting after c makes each pair trade once.
    for (int d = c + 1; d < kLetters; ++d) {
      if (!(open >> d & 1)) continue;
      // After a trade each letter holds the other's plain letter, so either could end up standing
      // for itself: with b read as q and q as x, trading would read q as q.
      if (!allow_self && (key[d] == c || key[c] == d)) continue;
      moves.push_back(key);
      std::swap(moves.back()[c], moves.back()[d]);
    }
  }
  return moves;
}

}  // namespace cluewright::solver
