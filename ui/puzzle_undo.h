#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "puzzle_view.h"

namespace cluewright::ui {

// Undo for the commands that replace much of the puzzle at once (Clear, Load, Reveal, Show the
// answer). Each keeps the whole puzzle as it was before; undoing writes it back the way Load
// does, the clue first and then the 26 boxes, so the model reacts as to any edit.
class PuzzleUndo {
 public:
  explicit PuzzleUndo(PuzzleView& view) : view_(view) {}

  // Runs the command and keeps the puzzle from before it, unless the command left the puzzle as
  // it was (a Load that failed, say). `name` is what the Undo item names.
  void Run(const QString& name, const std::function<void()>& command);

  bool CanUndo() const { return !steps_.empty(); }
  QString NextName() const { return steps_.empty() ? QString() : steps_.back().name; }
  // Puts back the puzzle from before the latest kept command; returns false when there is none.
  bool Undo();

  // Kept steps: enough for a few mistakes in a row, bounded, since each holds a whole clue.
  static constexpr std::size_t kDepth = 20;

 private:
  struct Puzzle {
    std::u16string clue;
    std::array<std::u16string, kLetterCount> letters;
    friend bool operator==(const Puzzle&, const Puzzle&) = default;
  };
  struct Step {
    QString name;
    Puzzle before;
  };
  Puzzle Read() const;

  PuzzleView& view_;
  std::vector<Step> steps_;
};

}  // namespace cluewright::ui
