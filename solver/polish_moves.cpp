/*
 * Makes and scores the keys one move away from a given key. MoveRules holds what a move must
 * respect: the clue's letters, the hinted ones, whether a letter may stand for itself, and the
 * dictionary words to keep. BestLetterMove changes or trades single letters; WordMoves imposes a
 * whole reading on a word, with TakeReading pushing out the letters in its way and Refill finding
 * them new ones. Both start from the inverse key and the list of known words, worked out once for
 * the starting key.
 */
#include "polish_moves.h"

#include <limits>
#include <string>

#include "tuning.h"

namespace cluewright::solver {
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

// Whether a reading of a word differs from its reading in `key` in a few letters, none hinted.
bool NearReading(const MoveRules& rules, const Key& key, const CipherWord& word,
                 const std::int8_t* plain) {
  std::size_t differ = 0;
  for (std::size_t j = 0; j < word.distinct.size(); ++j) {
    if (key[word.distinct[j]] == plain[j]) continue;
    if (rules.Fixed(word.distinct[j])) return false;
    ++differ;
  }
  // No difference would only give back the same key.
  return differ != 0 && differ <= kTuning.polish_word_differ;
}

// Gives displaced letter `c` the free plain letter that keeps its dictionary words and scores
// best; false when there is none.
bool Refill(const MoveRules& rules, Key& next, Key& holder, const std::vector<bool>& known, int c) {
  int pick = -1;
  double pick_score = kNone;
  for (int p = 0; p < kLetters; ++p) {
    if (holder[p] >= 0 || (p == c && !rules.allow_self())) continue;
    // Written into the key itself so that Keeps and Score see the whole key; the last trial is
    // replaced below by the pick, or by -1 when nothing fits.
    next[c] = static_cast<std::int8_t>(p);
    if (!rules.Keeps(next, known, 1u << c)) continue;
    const double s = rules.Score(next);
    if (s > pick_score) pick_score = s, pick = p;
  }
  next[c] = static_cast<std::int8_t>(pick);
  if (pick < 0) return false;
  holder[pick] = static_cast<std::int8_t>(c);
  return true;
}

// Gives the word that reading in `next`; false when a hinted letter would have to move or a
// displaced letter finds no free letter that keeps its dictionary words.
bool TakeReading(const MoveRules& rules, Key& next, Key holder, const std::vector<bool>& known,
                 const CipherWord& word, const std::int8_t* plain) {
  std::uint32_t open = 0;
  for (std::size_t j = 0; j < word.distinct.size(); ++j) {
    const int c = word.distinct[j];
    const int p = plain[j];
    if (next[c] == p) continue;
    const int other = holder[p];
    if (other >= 0) {
      // NearReading has checked the word's own hinted letters; this catches a hinted letter
      // elsewhere that holds the plain letter wanted here.
      if (rules.Fixed(other)) return false;
      next[other] = -1;
      open |= 1u << other;
    }
    if (next[c] >= 0) holder[next[c]] = -1;
    next[c] = static_cast<std::int8_t>(p);
    holder[p] = static_cast<std::int8_t>(c);
    // A letter pushed out earlier may belong to this word and get its new letter here. With b read
    // as x and c as y, a reading that swaps them first takes y from c and marks c open, then gives
    // c the freed x and closes it again.
    open &= ~(1u << c);
  }
  // What is still open lies outside the word. Each refill claims its plain letter in `holder`, so
  // the next cannot take it too.
  for (int c = 0; c < kLetters; ++c) {
    if ((open >> c & 1) && !Refill(rules, next, holder, known, c)) return false;
  }
  return true;
}

}  // namespace

MoveRules::MoveRules(const LanguageModel& model, const ClueWords& clue, std::uint32_t fixed,
                     bool allow_self)
    : model_(model), clue_(clue), fixed_(fixed), allow_self_(allow_self) {
  for (const std::vector<std::int8_t>& word : clue.words) {
    std::uint32_t mask = 0;
    for (std::int8_t c : word) {
      // Negative entries are not cipher letters and have no bit.
      if (c >= 0) mask |= 1u << c;
    }
    masks_.push_back(mask);
    letters_ |= mask;
  }
}

Key MoveRules::CipherOf(const Key& key) const {
  Key cipher_of = OpenKey();
  for (int c = 0; c < kLetters; ++c) {
    // Letters the clue does not use are left out, so a plain letter held only by one of them
    // counts as free.
    if ((letters_ >> c & 1) && key[c] >= 0) cipher_of[key[c]] = static_cast<std::int8_t>(c);
  }
  return cipher_of;
}

std::vector<bool> MoveRules::Known(const Key& key) const {
  std::vector<bool> known(clue_.words.size());
  for (std::size_t w = 0; w < clue_.words.size(); ++w) {
    known[w] = model_.InDictionary(LanguageModel::PlainOf(clue_.words[w], key));
  }
  return known;
}

bool MoveRules::Keeps(const Key& next, const std::vector<bool>& known,
                      std::uint32_t touched) const {
  for (std::size_t w = 0; w < clue_.words.size(); ++w) {
    // Skips words that were outside the dictionary from the start, as they have nothing to lose,
    // and words the changed letters do not occur in, as they read as before.
    if (!known[w] || !(masks_[w] & touched)) continue;
    const std::string text = LanguageModel::PlainOf(clue_.words[w], next);
    // A word with an unread letter cannot be judged yet and passes; it is tested when its last
    // open letter is filled.
    if (text.find('?') == std::string::npos && !model_.InDictionary(text)) return false;
  }
  return true;
}

// `best` is both input and output: only a key that scores above it replaces it, so the caller sets
// the bar.
void BestLetterMove(const MoveRules& rules, const Key& key, Move& best) {
  const Key cipher_of = rules.CipherOf(key);
  const std::vector<bool> known = rules.Known(key);
  for (int c = 0; c < kLetters; ++c) {
    if (!(rules.letters() >> c & 1) || rules.Fixed(c)) continue;
    for (int p = 0; p < kLetters; ++p) {
      const int other = cipher_of[p];
      if (p == key[c] || (p == c && !rules.allow_self())) continue;
      if (other >= 0 && other < c) continue;  // the trade was tried from the other letter
      // In a trade the other letter takes c's plain letter, so it must not be hinted, nor come to
      // stand for itself.
      if (other >= 0 && (rules.Fixed(other) || (key[c] == other && !rules.allow_self()))) {
        continue;
      }
      Key next = key;
      if (other >= 0) next[other] = key[c];
      next[c] = static_cast<std::int8_t>(p);
      // Both ends of a trade change, so the words of both letters must be checked.
      const std::uint32_t touched = (1u << c) | (other >= 0 ? 1u << other : 0);
      if (!rules.Keeps(next, known, touched)) continue;
      const double s = rules.Score(next);
      if (s > best.score) best = {next, s};
    }
  }
}

std::vector<Move> WordMoves(const MoveRules& rules, const std::vector<CipherWord>& words,
                            const Key& key) {
  std::vector<Move> moves;
  const Key cipher_of = rules.CipherOf(key);
  const std::vector<bool> known = rules.Known(key);
  for (const CipherWord& word : words) {
    const std::size_t k = word.distinct.size();
    std::size_t taken = 0;
    for (std::size_t r = 0; r < word.log_prob.size() && taken < kTuning.polish_word_readings; ++r) {
      // Readings lie end to end, one plain letter per distinct cipher letter: with four distinct
      // letters, reading 2 starts at index 8.
      const std::int8_t* plain = &word.plain[r * k];
      if (!NearReading(rules, key, word, plain)) continue;
      // Counted before the reading is tried, so one that cannot be taken still uses up a place and
      // the work per word stays bounded.
      ++taken;
      Key next = key;
      if (TakeReading(rules, next, cipher_of, known, word, plain)) {
        moves.push_back({next, rules.Score(next)});
      }
    }
  }
  return moves;
}

}  // namespace cluewright::solver
