#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "letters.h"
#include "solve_runner.h"

namespace cluewright::solver {
class SolverOnDemand;
}

namespace cluewright::ui {

// Whether a puzzle filled by hand is solved: when every letter of the clue has a guess, the
// solver works out its answer on a worker, and only an answer it is certain of, equal to the
// guesses letter for letter, is called solved. Anything else claims nothing.
class SolvedCheck : public QObject {
  Q_OBJECT

 public:
  explicit SolvedCheck(solver::SolverOnDemand& solver, QObject* parent = nullptr);

  // To be told of every change of the clue or a letter box: a check under way is then stale.
  void PuzzleChanged() { ++version_; }
  // Checks the puzzle as it now is, when every letter of its clue has a guess.
  void Check(const PuzzleSnapshot& puzzle);
  bool Running() const { return runner_.Running(); }

  static constexpr char16_t kSolvedText[] = u"Solved! Every letter is right.";

 signals:
  void Solved(const QString& text);

 private:
  solver::SolverOnDemand& solver_;
  std::uint64_t version_ = 0;
  SolveRunner runner_;
};

// Whether every letter of the puzzle's clue has a guess naming a plain letter.
bool EveryLetterGuessed(const PuzzleSnapshot& puzzle);

}  // namespace cluewright::ui
