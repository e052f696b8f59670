#include "solved_check.h"

#include <vector>

#include "solver.h"
#include "solver_on_demand.h"

namespace cluewright::ui {
namespace {

std::vector<Hint> GuessesIn(std::uint32_t used,
                            const std::array<std::u16string, kLetterCount>& letters) {
  std::vector<Hint> guesses;
  for (int i = 0; i < kLetterCount; ++i) {
    const int plain = PlainLetter(letters[static_cast<std::size_t>(i)]);
    if (((used >> i) & 1) != 0 && plain >= 0) guesses.push_back({i, plain});
  }
  return guesses;
}

}  // namespace

bool EveryLetterGuessed(std::uint32_t used,
                        const std::array<std::u16string, kLetterCount>& letters) {
  if (used == 0) return false;
  for (int i = 0; i < kLetterCount; ++i) {
    if (((used >> i) & 1) != 0 && PlainLetter(letters[static_cast<std::size_t>(i)]) < 0) {
      return false;
    }
  }
  return true;
}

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
  if (!EveryLetterGuessed(used, letters)) return;
  guesses_ = GuessesIn(used, letters);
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
