#include "solved_check.h"

#include <bit>
#include <utility>
#include <vector>

#include "solver.h"
#include "solver_on_demand.h"

namespace cluewright::ui {
SolvedCheck::SolvedCheck(solver::SolverOnDemand& solver, QObject* parent)
    : QObject(parent),
      solver_(solver),
      runner_(
          solver, [this] { return version_; }, this) {
  // A clue the solver cannot take (too long for it, say) is not solved; one try is enough.
  connect(&runner_, &SolveRunner::Failed, this, [this] { known_ = Known{}; });
}

void SolvedCheck::Tell(const std::optional<solver::Key>& key) {
  if (!key || !guesses_) return;
  for (const Hint& guess : *guesses_) {
    if ((*key)[static_cast<std::size_t>(guess.cipher)] != guess.plain) return;
  }
  emit Solved(QString::fromUtf16(kSolvedText));
}

void SolvedCheck::Check(const std::u16string& clue, std::uint32_t used,
                        const std::array<std::u16string, kLetterCount>& letters) {
  std::vector<Hint> guesses = GuessesOf(used, letters);
  const auto needed = static_cast<std::size_t>(std::popcount(used));
  if (needed == 0 || guesses.size() != needed) return;
  guesses_ = std::move(guesses);
  if (known_) {
    Tell(known_->key);
    return;
  }
  if (runner_.Busy() && solving_ == version_) return;
  solving_ = version_;
  runner_.Start([this, clue](const solver::Lexicon&) -> SolveRunner::Apply {
    const solver::Result result = solver_.Get().Solve(clue, solver::Options{});
    std::optional<solver::Key> key;
    if (result.certain && !result.answers.empty()) key = result.answers.front().key;
    // Run only while the clue is the one solved: the runner drops it otherwise.
    return [this, key] {
      known_ = Known{key};
      Tell(key);
    };
  });
}

}  // namespace cluewright::ui
