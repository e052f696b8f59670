/*
 * Creates the solver under a lock; a throw leaves solver_ null for retry.
 */
#include "solver_on_demand.h"

namespace cluewright::solver {

const Solver& SolverOnDemand::Get() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (solver_ == nullptr) solver_ = std::make_unique<Solver>(words_.Get());
  return *solver_;
}

}  // namespace cluewright::solver
