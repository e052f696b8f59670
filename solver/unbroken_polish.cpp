/*
 * Improves a substitution key one swap at a time. LikeliestSwaps scores the one-swap neighbours
 * with RunningScore and keeps the best few; NearKeys returns those as keys, while PolishByWords
 * has WordScore judge them and moves on from the first that gains. Both take the letters they may
 * change from Movable, so a fixed letter takes no part in a swap.
 */
#include "unbroken_polish.h"

#include <algorithm>
#include <vector>

#include "unbroken_climb.h"
#include "word_split.h"

namespace cluewright::solver {
namespace {

// Swaps the words judge at each step, the letter model's likeliest first.
// Swaps the words judge at each step, the letter model's likeliest first. Tune set: 40 to 60
// solved_50-99 0.732 to 0.752 with twice the keys polished.
constexpr std::size_t kSwapsTried = 60;
constexpr int kMaxSteps = 30;

struct Swap {
  int cipher = 0;
  int other = 0;  // another cipher letter, or -1 - plain for a plain letter no letter reads as
  long score = 0;
};

Key Swapped(Key key, const Swap& s) {
  if (s.other >= 0) {
    std::swap(key[s.cipher], key[s.other]);
  } else {
    // Undoes the coding of an unused plain letter: p is held as -1 - p, so 0 is -1 and 25 is -26,
    // and neither can be mistaken for a cipher letter.
    key[s.cipher] = static_cast<std::int8_t>(-1 - s.other);
  }
  return key;
}

// Looks only at the letters the swap changed, so a letter elsewhere that already stands for itself
// does not rule the swap out.
bool SelfRead(const Key& key, const Swap& s) {
  return key[s.cipher] == s.cipher || (s.other >= 0 && key[s.other] == s.other);
}

std::vector<Swap> LikeliestSwaps(const Lexicon& lexicon, std::span<const std::int8_t> letters,
                                 const Key& key, std::uint32_t movable, bool allow_self,
                                 std::size_t count = kSwapsTried) {
  // Plain letters held by any cipher letter, movable or not: taking one of them without an
  // exchange would give two cipher letters the same reading.
  std::uint32_t used = 0;
  for (int c = 0; c < kLetters; ++c) {
    if (key[c] >= 0) used |= 1u << key[c];
  }
  std::vector<Swap> swaps;
  for (int a = 0; a < kLetters; ++a) {
    if (!(movable >> a & 1)) continue;
    auto consider = [&](int other) {
      Swap s{a, other, 0};
      const Key next = Swapped(key, s);
      if (!allow_self && SelfRead(next, s)) return;
      s.score = RunningScore(lexicon, letters, next);
      swaps.push_back(s);
    };
    // Starting above a takes each pair once, since swapping a with b equals swapping b with a.
    for (int b = a + 1; b < kLetters; ++b) {
      if (movable >> b & 1) consider(b);
    }
    for (int p = 0; p < kLetters; ++p) {
      if (!(used >> p & 1)) consider(-1 - p);
    }
  }
  const std::size_t kept = std::min(swaps.size(), count);
  std::partial_sort(swaps.begin(), swaps.begin() + static_cast<std::ptrdiff_t>(kept), swaps.end(),
                    [](const Swap& x, const Swap& y) { return x.score > y.score; });
  swaps.resize(kept);
  return swaps;
}

double WordScore(const Lexicon& lexicon, const LanguageModel& model,
                 std::span<const std::int8_t> letters, const Key& key) {
  std::vector<std::int8_t> plain(letters.size());
  for (std::size_t i = 0; i < letters.size(); ++i) plain[i] = key[letters[i]];
  return SplitIntoWords(lexicon, model, plain).score;
}

std::uint32_t Movable(std::span<const std::int8_t> letters, std::uint32_t fixed) {
  std::uint32_t movable = 0;
  for (std::int8_t c : letters) movable |= 1u << c;
  return movable & ~fixed;
}

}  // namespace

std::vector<Key> NearKeys(const Lexicon& lexicon, std::span<const std::int8_t> letters,
                          const Key& key, std::uint32_t fixed, bool allow_self, std::size_t count) {
  std::vector<Key> keys;
  for (const Swap& s :
       LikeliestSwaps(lexicon, letters, key, Movable(letters, fixed), allow_self, count)) {
    keys.push_back(Swapped(key, s));
  }
  return keys;
}

Key PolishByWords(const Lexicon& lexicon, const LanguageModel& model,
                  std::span<const std::int8_t> letters, Key key, std::uint32_t fixed,
                  bool allow_self) {
  const std::uint32_t movable = Movable(letters, fixed);
  double best = WordScore(lexicon, model, letters, key);
  for (int step = 0; step < kMaxSteps; ++step) {
    bool better = false;
    for (const Swap& s : LikeliestSwaps(lexicon, letters, key, movable, allow_self)) {
      const Key next = Swapped(key, s);
      const double score = WordScore(lexicon, model, letters, next);
      // Only a strict gain is taken, so the score rises with each step and the search cannot
      // circle among equal keys. The shortlist is then built anew, as it belongs to the old key.
      if (score > best) {
        best = score;
        key = next;
        better = true;
        break;
      }
    }
    if (!better) break;
  }
  return key;
}

}  // namespace cluewright::solver
