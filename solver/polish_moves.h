#pragma once

#include <cstdint>
#include <vector>

#include "candidates.h"
#include "clue_words.h"
#include "key.h"
#include "language_model.h"

// The moves the climb in polish.h makes from a key: a letter move gives one letter another plain
// letter, a word move gives a clue word another of its readings.
namespace cluewright::solver {

struct Move {
  Key key;
  double score;
};

// What every move obeys: it changes only the clue's letters and no hinted one, and turns no
// dictionary word it touches into one outside the dictionary.
class MoveRules {
 public:
  MoveRules(const LanguageModel& model, const ClueWords& clue, std::uint32_t fixed,
            bool allow_self);

  std::uint32_t letters() const { return letters_; }
  bool Fixed(int cipher) const { return (fixed_ >> cipher & 1) != 0; }
  bool allow_self() const { return allow_self_; }
  double Score(const Key& key) const { return model_.Score(clue_, key).score; }

  // The cipher letter of each plain letter the clue's letters take.
  Key CipherOf(const Key& key) const;
  // Per clue word, whether the key reads it as a dictionary word.
  std::vector<bool> Known(const Key& key) const;
  // Whether the words of `touched` letters that were dictionary words still are.
  bool Keeps(const Key& next, const std::vector<bool>& known, std::uint32_t touched) const;

 private:
  const LanguageModel& model_;
  const ClueWords& clue_;
  std::uint32_t fixed_;
  bool allow_self_;
  std::vector<std::uint32_t> masks_;  // per clue word, its letters
  std::uint32_t letters_ = 0;
};

// Raises `best` to the best key one letter move from `key` where that scores more: a letter given
// a plain letter no other letter holds, or traded with the letter that holds it.
void BestLetterMove(const MoveRules& rules, const Key& key, Move& best);

// Keys one word move from `key`: a clue word given one of its likeliest readings in `words` that
// differ from its reading in `key` in a few letters; a letter whose plain letter the reading
// takes gets the free letter that keeps its dictionary words and scores best, where a letter
// move could only trade the two.
std::vector<Move> WordMoves(const MoveRules& rules, const std::vector<CipherWord>& words,
                            const Key& key);

}  // namespace cluewright::solver
