#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "key.h"
#include "letters.h"
#include "solve_runner.h"

namespace cluewright::solver {
class SolverOnDemand;
}

namespace cluewright::ui {

// Whether a puzzle filled by hand is solved: when every letter of the clue has a guess, the
// solver works out its answer on a worker, and only an answer it is certain of, equal to the
// guesses letter for letter, is called solved. Anything else claims nothing. The answer is kept
// for its clue, so a guess changed in a filled puzzle is checked at once, with no new solve.
class SolvedCheck : public QObject {
  Q_OBJECT

 public:
  explicit SolvedCheck(solver::SolverOnDemand& solver, QObject* parent = nullptr);

  // To be told of every change of the clue or a letter box: a check under way is then stale.
  void PuzzleChanged() { ++version_; }
  // Checks the puzzle as it now is, when every letter of its clue has a guess; `used` holds a
  // bit for each letter the clue has (ClueLetters), which the caller keeps counted.
  void Check(const std::u16string& clue, std::uint32_t used,
             const std::array<std::u16string, kLetterCount>& letters);
  bool Running() const { return runner_.Running(); }

  static constexpr char16_t kSolvedText[] = u"Solved! Every letter is right.";

 signals:
  void Solved(const QString& text);

 private:
  // The solver's certain answer for a clue, or none when it was not certain.
  struct Known {
    std::u16string clue;
    std::optional<solver::Key> key;
  };
  void Tell(const std::optional<solver::Key>& key, const std::vector<Hint>& guesses);

  solver::SolverOnDemand& solver_;
  std::optional<Known> known_;
  std::uint64_t version_ = 0;
  SolveRunner runner_;
};

// Whether every letter of a clue (`used`, a bit for each) has a guess naming a plain letter.
bool EveryLetterGuessed(std::uint32_t used,
                        const std::array<std::u16string, kLetterCount>& letters);

}  // namespace cluewright::ui
