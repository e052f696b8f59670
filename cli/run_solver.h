#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>
#include <vector>

#include "lexicon_file.h"
#include "nudges.h"
#include "solver.h"
#include "solver_on_demand.h"

namespace cluewright::cli {

// The run's one Solver (the solver's own SolverOnDemand, built at the first solve, so that a run
// that never solves never opens the word data), through which every solve and nudge of the
// command goes, counted.
class RunSolver {
 public:
  explicit RunSolver(solver::LexiconOnDemand& words) : words_(words) {}
  RunSolver(const RunSolver&) = delete;
  RunSolver& operator=(const RunSolver&) = delete;

  // These throw textfile::FileError while the word data cannot be opened. Solve may run on
  // several threads at once.
  solver::Result Solve(std::u16string_view clue, const solver::Options& options);
  solver::Beliefs WeighLetters(std::u16string_view clue, const solver::Options& options);
  solver::CheckOutcome CheckGuesses(std::u16string_view clue, const solver::Options& options,
                                    const std::vector<solver::Hint>& guesses);
  const solver::Lexicon& Words() { return words_.Get(); }
  // The word data on demand itself, for a test of words that opens it only when asked.
  solver::LexiconOnDemand& words() { return words_; }
  // The Solver itself, built now if it is not yet.
  const solver::Solver& Get();

  // Clues solved so far: a clue is worth solving once a run.
  std::size_t solves() const { return solves_; }

 private:
  solver::LexiconOnDemand& words_;
  solver::SolverOnDemand solver_{words_};
  std::atomic<std::size_t> solves_ = 0;
};

}  // namespace cluewright::cli
