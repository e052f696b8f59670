#include "polish.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "polish_moves.h"
#include "tuning.h"

namespace cluewright::solver {
namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

// The best key one move from `from`, or a score of kNone when no move was scored. A word move
// that loses may open the way to a letter move that wins ("PARLOR KING A WELL" to "PAVLOV RING
// A WELL" to "PAVLOV RING A BELL"), taken only when it beats the key climbed from.
Move BestMove(const MoveRules& rules, const std::vector<CipherWord>& words, const Move& from) {
  Move best{{}, kNone};
  BestLetterMove(rules, from.key, best);
  std::vector<Move> moves = WordMoves(rules, words, from.key);
  std::sort(moves.begin(), moves.end(),
            [](const Move& a, const Move& b) { return a.score > b.score; });
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].score > best.score) best = moves[i];
    if (i < kTuning.polish_word_lookahead) {
      Move then{{}, kNone};
      BestLetterMove(rules, moves[i].key, then);
      if (then.score > best.score && then.score > from.score) best = then;
    }
  }
  return best;
}

bool EveryLetterRead(const MoveRules& rules, const Key& key) {
  for (int c = 0; c < kLetters; ++c) {
    if ((rules.letters() >> c & 1) && key[c] < 0) return false;
  }
  return true;
}

}  // namespace

Polished Polish(const LanguageModel& model, const ClueWords& clue,
                const std::vector<CipherWord>& words, const Key& key, double score,
                std::uint32_t fixed, bool allow_self) {
  Polished out{key, score, false, {}, 0};
  const MoveRules rules(model, clue, fixed, allow_self);
  if (!EveryLetterRead(rules, key)) return out;  // not one reading
  for (int round = 0; round < kTuning.polish_rounds; ++round) {
    const Move best = BestMove(rules, words, {out.key, out.score});
    if (best.score > out.score) {
      // The key left behind is the new one's rival until a closer one is scored.
      out.rival = out.key, out.rival_score = out.score, out.has_rival = true;
      out.key = best.key, out.score = best.score;
      continue;
    }
    if (best.score > kNone && (!out.has_rival || best.score > out.rival_score)) {
      out.rival = best.key, out.rival_score = best.score, out.has_rival = true;
    }
    break;
  }
  return out;
}

}  // namespace cluewright::solver
