#pragma once

#include <string_view>
#include <vector>

#include "input.h"
#include "solver.h"

// Help short of the whole answer: single letters the solver is sure of, and which of a
// person's guesses are wrong.
namespace cluewright::solver {

// A letter of the best answer and how sure the solver is of it.
struct LetterBelief {
  int cipher = 0;
  int plain = 0;
  double share = 0;         // of the answers' probability that agree on this letter
  bool dictionary = false;  // some dictionary word of the best answer holds it
};

struct Beliefs {
  Result result;                      // best answer first, with its rivals
  std::vector<LetterBelief> letters;  // each letter of the best answer, surest first
};

// Weighs each letter of the best answer against the rival answers. Expects hints that passed
// CheckHints.
Beliefs WeighLetters(const Solver& solver, std::u16string_view clue, const Options& options);

// Up to `count` of the surest letters that are sure enough, leaving out those the hints give and
// those `guesses` already has right; a wrong guess's letter may be revealed.
std::vector<Hint> LettersToReveal(const Beliefs& beliefs, const Options& options,
                                  const std::vector<Hint>& guesses, int count);

struct CheckOutcome {
  bool certain = false;     // false: nothing can be said of the guesses yet
  std::vector<Hint> wrong;  // the guesses the answer disagrees with, in their given order
};

// Judges guesses against the best answer for the hints alone.
CheckOutcome CheckGuesses(const Solver& solver, std::u16string_view clue, const Options& options,
                          const std::vector<Hint>& guesses);

}  // namespace cluewright::solver
