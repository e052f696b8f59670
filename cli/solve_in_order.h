#pragma once

#include <cstddef>
#include <functional>

#include "solver.h"

namespace cluewright::cli {

struct Solved {
  solver::Result result;
  double milliseconds = 0;
};

// Solves puzzles 0 to count - 1 with `solve` on `jobs` threads and hands each to `emit`, on this
// thread, in input order as soon as it and all before it are done. The threads keep at most a few
// puzzles a thread ahead of the output, so answers waiting to be printed stay few. A failure on
// any thread ends the run and is thrown here.
void SolveInOrder(std::size_t count, int jobs, const std::function<Solved(std::size_t)>& solve,
                  const std::function<void(std::size_t, const Solved&)>& emit);

}  // namespace cluewright::cli
