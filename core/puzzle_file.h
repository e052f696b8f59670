#pragma once

#include <string>

#include "puzzle_view.h"
#include "save_target.h"

namespace cluewright {

// The one-puzzle save file: the clue, then the 26 letter texts A to Z, one line each.
// Both throw textfile::FileError; on failure the view and the file on disk are as they were.
// Where the user may not write to the path's folder, the file layer uses a per-user copy.
void SavePuzzle(PuzzleView& view, const std::string& path);
void LoadPuzzle(PuzzleView& view, const std::string& path);
void SavePuzzle(PuzzleView& view, const textfile::SaveTarget& target);
void LoadPuzzle(PuzzleView& view, const textfile::SaveTarget& target);

}  // namespace cluewright
