#include "solved_check.h"

#include <vector>

#include "solver.h"
#include "solver_on_demand.h"

namespace cluewright::ui {

bool EveryLetterGuessed(const PuzzleSnapshot& puzzle) {
  const std::uint32_t letters = ClueLetters(puzzle.clue);
  if (letters == 0) return false;
  for (int i = 0; i < kLetterCount; ++i) {
    if (((letters >> i) & 1) != 0 && PlainLetter(puzzle.letters[static_cast<std::size_t>(i)]) < 0) {
      return false;
    }
  }
  return true;
}

SolvedCheck::SolvedCheck(solver::SolverOnDemand& solver, QObject* parent)
    : QObject(parent),
      solver_(solver),
      runner_(
          solver, [this] { return version_; }, this) {}

void SolvedCheck::Check(const PuzzleSnapshot& puzzle) {
  if (!EveryLetterGuessed(puzzle)) return;
  runner_.Start([this, clue = puzzle.clue,
                 guesses = GuessesOf(puzzle)](const solver::Lexicon&) -> SolveRunner::Apply {
    const solver::Result result = solver_.Get().Solve(clue, solver::Options{});
    if (!result.certain || result.answers.empty()) return {};
    const solver::Key& key = result.answers.front().key;
    for (const Hint& guess : guesses) {
      if (key[static_cast<std::size_t>(guess.cipher)] != guess.plain) return {};
    }
    return [this] { emit Solved(QString::fromUtf16(kSolvedText)); };
  });
}

}  // namespace cluewright::ui
