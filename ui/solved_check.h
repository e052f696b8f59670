#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "key.h"
#include "letters.h"
#include "solve_runner.h"

namespace cluewright::solver {
class SolverOnDemand;
}

namespace cluewright::ui {

// Whether a puzzle filled by hand is solved: when every letter of the clue has a guess, the
// solver works out its answer on a worker, and only an answer it is certain of, equal to the
// guesses letter for letter, is called solved. Anything else claims nothing. One solve serves a
// clue until it changes: its answer is kept, so a guess changed in a filled puzzle is checked at
// once, and guesses changed while it runs are held against it when it ends.
class SolvedCheck : public QObject {
  Q_OBJECT

 public:
  explicit SolvedCheck(solver::SolverOnDemand& solver, QObject* parent = nullptr);

  // To be told of every change of the clue: a solve under way is then for another clue.
  void ClueChanged() {
    ++version_;
    guesses_.reset();
    known_.reset();
  }
  // To be told of every change of a letter box: nothing is claimed until the next check.
  void LettersChanged() { guesses_.reset(); }
  // Checks the puzzle as it now is, when every letter of its clue has a guess; `used` holds a
  // bit for each letter the clue has (ClueLetters), which the caller keeps counted.
  void Check(const std::u16string& clue, std::uint32_t used,
             const std::array<std::u16string, kLetterCount>& letters);
  bool Running() const { return runner_.Running(); }

  static constexpr char16_t kSolvedText[] = u"Solved! Every letter is right.";

 signals:
  void Solved(const QString& text);

 private:
  // The solver's certain answer for the clue as it is, or none when it was not certain.
  struct Known {
    std::optional<solver::Key> key;
  };
  void Tell(const std::optional<solver::Key>& key);

  solver::SolverOnDemand& solver_;
  std::optional<Known> known_;
  // The guesses of the last check, while the puzzle has not changed since; a solve that ends
  // is held against these, not against the guesses it started with.
  std::optional<std::vector<Hint>> guesses_;
  std::uint64_t solving_ = 0;  // the clue's version the solve under way is for
  std::uint64_t version_ = 0;
  SolveRunner runner_;
};

}  // namespace cluewright::ui
