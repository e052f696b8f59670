#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "lexicon_file.h"
#include "nudges.h"
#include "solver.h"

namespace cluewright::cli {

// The run's one Solver, built at its first solve, so that a run that never solves never opens the
// word data, and the dictionary readings it keeps serve every solve of the run. Every solve and
// every nudge of the command goes through here, so they share it.
class SolverOnDemand {
 public:
  explicit SolverOnDemand(solver::LexiconOnDemand& words) : words_(words) {}
  SolverOnDemand(const SolverOnDemand&) = delete;
  SolverOnDemand& operator=(const SolverOnDemand&) = delete;

  // These throw textfile::FileError while the word data cannot be opened. Solve may run on
  // several threads at once.
  solver::Result Solve(std::u16string_view clue, const solver::Options& options);
  solver::Beliefs WeighLetters(std::u16string_view clue, const solver::Options& options);
  solver::CheckOutcome CheckGuesses(std::u16string_view clue, const solver::Options& options,
                                    const std::vector<solver::Hint>& guesses);
  const solver::Lexicon& Words() { return words_.Get(); }
  // The Solver itself, built now if it is not yet.
  const solver::Solver& Get();

  // Clues solved so far: a clue is worth solving once a run.
  std::size_t solves() const { return solves_; }

 private:
  solver::LexiconOnDemand& words_;
  std::mutex mutex_;
  std::optional<solver::Solver> solver_;
  std::atomic<std::size_t> solves_ = 0;
};

}  // namespace cluewright::cli
