#pragma once

#include <memory>
#include <mutex>

#include "lexicon_file.h"
#include "solver.h"

namespace cluewright::solver {

// One Solver over the word data, made with the data on the first request: a program that never
// solves never touches the file, and every request after the first finds the readings by word
// pattern the earlier ones looked up. Safe to ask from several threads; a failed open is tried
// again on the next request.
class SolverOnDemand {
 public:
  explicit SolverOnDemand(LexiconOnDemand& words) : words_(words) {}

  // Both throw textfile::FileError.
  const Lexicon& Words() { return words_.Get(); }
  // The word data on demand itself, for a test of words that opens it only when asked.
  LexiconOnDemand& words() { return words_; }
  const Solver& Get();

 private:
  LexiconOnDemand& words_;
  std::mutex mutex_;
  std::unique_ptr<Solver> solver_;
};

}  // namespace cluewright::solver
