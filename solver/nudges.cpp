/*
 * Draws letter-sized help from whole answers. WeighLetters solves once with a wide list of rivals
 * and gives each letter of the best answer the share of probability that agrees on it.
 * LettersToReveal only filters that list and never solves. CheckGuesses solves afresh from the
 * options' hints, so the guesses it judges cannot sway the answer.
 */
#include "nudges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tuning.h"

namespace cluewright::solver {

Beliefs WeighLetters(const Solver& solver, std::u16string_view clue, const Options& options) {
  Options wide = options;
  wide.top = clue.size() > kTuning.long_clue_chars ? kTuning.rivals_of_a_long_clue : kTuning.rivals;
  Beliefs beliefs{solver.Solve(clue, wide), {}};
  const std::vector<Answer>& answers = beliefs.result.answers;
  // No letter of a clue that is no English is sure, however the rivals fall.
  if (answers.empty() || !beliefs.result.could_be_english) return beliefs;
  // Scores are natural logs, so each answer weighs exp(score) relative to the best.
  std::vector<double> weight;
  double total = 0;
  for (const Answer& a : answers) {
    // Taking off the best score first keeps exp from underflowing on long clues and makes the best
    // weight 1, so the total is never zero. Scores of -100 and -101 weigh 1 and 0.37: a letter
    // both agree on gets share 1, one only the best holds gets 1 / 1.37, or 0.73.
    weight.push_back(std::exp(a.score - answers[0].score));
    total += weight.back();
  }
  const Key& best = answers[0].key;
  const std::uint32_t dictionary = answers[0].dictionary_letters;
  for (int c = 0; c < 26; ++c) {
    if (best[c] < 0) continue;
    double agree = 0;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (answers[i].key[c] == best[c]) agree += weight[i];
    }
    beliefs.letters.push_back({c, best[c], agree / total, (dictionary >> c & 1) != 0});
  }
  // Stable, so letters with equal shares stay in cipher order, a to z.
  std::stable_sort(beliefs.letters.begin(), beliefs.letters.end(),
                   [](const LetterBelief& a, const LetterBelief& b) { return a.share > b.share; });
  return beliefs;
}

std::vector<Hint> LettersToReveal(const Beliefs& beliefs, const Options& options,
                                  const std::vector<Hint>& guesses, int count) {
  auto given = [&](const LetterBelief& b) {
    const auto same = [&](const Hint& h) { return h.cipher == b.cipher && h.plain == b.plain; };
    return std::any_of(options.hints.begin(), options.hints.end(), same) ||
           std::any_of(guesses.begin(), guesses.end(), same);
  };
  std::vector<Hint> reveal;
  // The letters come surest first, so the first ones to pass are the surest.
  for (const LetterBelief& b : beliefs.letters) {
    if (static_cast<int>(reveal.size()) >= count) break;
    if (b.share < kTuning.reveal_share || !b.dictionary || given(b)) continue;
    reveal.push_back({b.cipher, b.plain});
  }
  return reveal;
}

CheckOutcome CheckGuesses(const Solver& solver, std::u16string_view clue, const Options& options,
                          const std::vector<Hint>& guesses) {
  Options one = options;
  one.top = 1;
  const Result result = solver.Solve(clue, one);
  CheckOutcome outcome;
  if (result.answers.empty() || !result.certain) return outcome;
  outcome.certain = true;
  for (const Hint& g : guesses) {
    // A guess at a letter the answer leaves unread (-1) counts as wrong too.
    if (result.answers[0].key[g.cipher] != g.plain) outcome.wrong.push_back(g);
  }
  return outcome;
}

}  // namespace cluewright::solver
