#pragma once

#include <string>
#include <vector>

#include "arguments.h"
#include "save_link.h"
#include "save_target.h"
#include "solver.h"

// --to-save: the clue and letters written to a save file for the window to load. Each writes
// before anything is printed, so that a failed save leaves no output but its error, and returns
// the line that says what was written where. They throw textfile::FileError.
namespace cluewright::cli {

// The answer's letters over the puzzle's boxes.
std::string SaveAnswer(const Arguments& args, const textfile::SaveTarget& window_save,
                       PuzzleSnapshot puzzle, const solver::Answer& answer);

// The revealed letters over the puzzle's boxes and the typed guesses.
std::string SaveRevealed(const Arguments& args, const textfile::SaveTarget& window_save,
                         PuzzleSnapshot puzzle, const std::vector<solver::Hint>& revealed,
                         std::size_t guesses);

}  // namespace cluewright::cli
