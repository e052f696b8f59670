#pragma once

#include "puzzle_view.h"
#include "save_target.h"

namespace cluewright {

// The one-puzzle save file: the clue, then the 26 letter texts A to Z, one line each.
// Both throw textfile::FileError; on failure the view and the file on disk are as they were.
// Save replaces the file whole (textfile::SafeFileWriter); where the user may not write to the
// path's folder, both use the user's copy in the target's per-user store.
void SavePuzzle(PuzzleView& view, const textfile::SaveTarget& target);
void LoadPuzzle(PuzzleView& view, const textfile::SaveTarget& target);

}  // namespace cluewright
