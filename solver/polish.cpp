#include "polish.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "tuning.h"

namespace cluewright::solver {
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

class Climb {
 public:
  Climb(const LanguageModel& model, const ClueWords& clue, const std::vector<CipherWord>& words,
        std::uint32_t fixed, bool allow_self)
      : model_(model), clue_(clue), words_(words), fixed_(fixed), allow_self_(allow_self) {
    for (const std::vector<std::int8_t>& word : clue.words) {
      std::uint32_t mask = 0;
      for (std::int8_t c : word) {
        if (c >= 0) mask |= 1u << c;
      }
      masks_.push_back(mask);
      letters_ |= mask;
    }
  }

  std::uint32_t letters() const { return letters_; }

  // The best key one letter move from `key`, if better than `best`.
  void LetterMoves(const Key& key, Key& best_key, double& best) const {
    Key cipher_of = CipherOf(key);
    const std::vector<bool> known = Known(key);
    for (int c = 0; c < 26; ++c) {
      if (!(letters_ >> c & 1) || (fixed_ >> c & 1)) continue;
      for (int p = 0; p < 26; ++p) {
        const int other = cipher_of[p];
        if (p == key[c] || (p == c && !allow_self_)) continue;
        if (other >= 0 && other < c) continue;  // the trade was tried from the other letter
        if (other >= 0 && ((fixed_ >> other & 1) || (key[c] == other && !allow_self_))) continue;
        Key next = key;
        if (other >= 0) next[other] = key[c];
        next[c] = static_cast<std::int8_t>(p);
        Consider(next, known, (1u << c) | (other >= 0 ? 1u << other : 0), best_key, best);
      }
    }
  }

  struct Move {
    Key key;
    double score;
  };

  // Keys one word move from `key`: a clue word given one of its likeliest readings that differ
  // from its reading in `key` in a few letters; a letter whose plain letter the reading takes
  // gets the free letter that keeps its dictionary words and scores best, where a letter move
  // could only trade the two.
  std::vector<Move> WordMoves(const Key& key) const {
    std::vector<Move> moves;
    const Key cipher_of = CipherOf(key);
    const std::vector<bool> known = Known(key);
    for (std::size_t w = 0; w < words_.size() && w < clue_.words.size(); ++w) {
      const CipherWord& word = words_[w];
      const std::size_t k = word.distinct.size();
      std::size_t taken = 0;
      for (std::size_t r = 0; r < word.log_prob.size() && taken < kTuning.polish_word_readings;
           ++r) {
        const std::int8_t* plain = &word.plain[r * k];
        if (!NearReading(key, word, plain)) continue;
        ++taken;
        Key next = key;
        if (TakeReading(next, cipher_of, known, word, plain)) {
          moves.push_back({next, model_.Score(clue_, next).score});
        }
      }
    }
    return moves;
  }

 private:
  // Whether a reading of a word differs from its reading in `key` in a few letters, none hinted.
  bool NearReading(const Key& key, const CipherWord& word, const std::int8_t* plain) const {
    std::size_t differ = 0;
    for (std::size_t j = 0; j < word.distinct.size(); ++j) {
      if (key[word.distinct[j]] == plain[j]) continue;
      if (fixed_ >> word.distinct[j] & 1) return false;
      ++differ;
    }
    return differ != 0 && differ <= kTuning.polish_word_differ;
  }

  // Gives the word that reading in `next`; false when a hinted letter would have to move or a
  // displaced letter finds no free letter that keeps its dictionary words.
  bool TakeReading(Key& next, Key holder, const std::vector<bool>& known, const CipherWord& word,
                   const std::int8_t* plain) const {
    std::uint32_t open = 0;
    for (std::size_t j = 0; j < word.distinct.size(); ++j) {
      const int c = word.distinct[j];
      const int p = plain[j];
      if (next[c] == p) continue;
      const int other = holder[p];
      if (other >= 0) {
        if (fixed_ >> other & 1) return false;
        next[other] = -1;
        open |= 1u << other;
      }
      if (next[c] >= 0) holder[next[c]] = -1;
      next[c] = static_cast<std::int8_t>(p);
      holder[p] = static_cast<std::int8_t>(c);
      open &= ~(1u << c);
    }
    for (int c = 0; c < 26; ++c) {
      if ((open >> c & 1) && !Refill(next, holder, known, c)) return false;
    }
    return true;
  }

  Key CipherOf(const Key& key) const {
    Key cipher_of;
    cipher_of.fill(-1);
    for (int c = 0; c < 26; ++c) {
      if ((letters_ >> c & 1) && key[c] >= 0) cipher_of[key[c]] = static_cast<std::int8_t>(c);
    }
    return cipher_of;
  }

  std::vector<bool> Known(const Key& key) const {
    std::vector<bool> known(clue_.words.size());
    for (std::size_t w = 0; w < clue_.words.size(); ++w) {
      known[w] = model_.InDictionary(LanguageModel::PlainOf(clue_.words[w], key));
    }
    return known;
  }

  // Whether the words of `touched` letters that were dictionary words still are.
  bool Keeps(const Key& next, const std::vector<bool>& known, std::uint32_t touched) const {
    for (std::size_t w = 0; w < clue_.words.size(); ++w) {
      if (!known[w] || !(masks_[w] & touched)) continue;
      const std::string text = LanguageModel::PlainOf(clue_.words[w], next);
      if (text.find('?') == std::string::npos && !model_.InDictionary(text)) return false;
    }
    return true;
  }

  void Consider(const Key& next, const std::vector<bool>& known, std::uint32_t touched,
                Key& best_key, double& best) const {
    if (!Keeps(next, known, touched)) return;
    const double s = model_.Score(clue_, next).score;
    if (s > best) best = s, best_key = next;
  }

  bool Refill(Key& next, Key& holder, const std::vector<bool>& known, int c) const {
    int pick = -1;
    double pick_score = kNone;
    for (int p = 0; p < 26; ++p) {
      if (holder[p] >= 0 || (p == c && !allow_self_)) continue;
      next[c] = static_cast<std::int8_t>(p);
      if (!Keeps(next, known, 1u << c)) continue;
      const double s = model_.Score(clue_, next).score;
      if (s > pick_score) pick_score = s, pick = p;
    }
    next[c] = static_cast<std::int8_t>(pick);
    if (pick < 0) return false;
    holder[pick] = static_cast<std::int8_t>(c);
    return true;
  }

  const LanguageModel& model_;
  const ClueWords& clue_;
  const std::vector<CipherWord>& words_;
  std::uint32_t fixed_;
  bool allow_self_;
  std::vector<std::uint32_t> masks_;
  std::uint32_t letters_ = 0;
};

}  // namespace

Polished Polish(const LanguageModel& model, const ClueWords& clue,
                const std::vector<CipherWord>& words, const Key& key, double score,
                std::uint32_t fixed, bool allow_self) {
  Polished out{key, score, false, {}, 0};
  const Climb climb(model, clue, words, fixed, allow_self);
  for (int c = 0; c < 26; ++c) {
    if ((climb.letters() >> c & 1) && key[c] < 0) return out;  // not one reading
  }
  for (int round = 0; round < kTuning.polish_rounds; ++round) {
    Key best_key{};
    double best = kNone;
    climb.LetterMoves(out.key, best_key, best);
    std::vector<Climb::Move> moves = climb.WordMoves(out.key);
    std::sort(moves.begin(), moves.end(),
              [](const Climb::Move& a, const Climb::Move& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (moves[i].score > best) best = moves[i].score, best_key = moves[i].key;
      // A word move that loses may open the way to a letter move that wins ("PARLOR KING A
      // WELL" to "PAVLOV RING A WELL" to "PAVLOV RING A BELL").
      if (i < kTuning.polish_word_lookahead) {
        Key then{};
        double then_score = kNone;
        climb.LetterMoves(moves[i].key, then, then_score);
        if (then_score > best && then_score > out.score) best = then_score, best_key = then;
      }
    }
    if (best > out.score) {
      // The key left behind is the new one's rival until a closer one is scored.
      out.rival = out.key, out.rival_score = out.score, out.has_rival = true;
      out.key = best_key, out.score = best;
      continue;
    }
    if (best > kNone && (!out.has_rival || best > out.rival_score)) {
      out.rival = best_key, out.rival_score = best, out.has_rival = true;
    }
    break;
  }
  return out;
}

}  // namespace cluewright::solver
