#pragma once

#include <cstddef>

#include "puzzle_view.h"
#include "save_target.h"

namespace cluewright {

// The longest clue that either program takes: 4 MiB, counted in the bytes that hold it (the save
// file's one a character, or UTF-8 on the command line). Beyond it the solver's time and memory
// would have no useful bound.
inline constexpr std::size_t kMaxClueBytes = std::size_t{4} << 20;
// A save file with that clue and the 26 letter lines of one character, each line ended by CR LF.
// Load refuses a longer one before reading it; Save refuses to write one.
inline constexpr std::size_t kMaxSaveFileBytes = kMaxClueBytes + 2 + kLetterCount * 3;

// The one-puzzle save file: the clue, then the 26 letter texts A to Z, one line each.
// Both throw textfile::FileError; on failure the view and the file on disk are as they were.
// Load reads only a regular file of at most kMaxSaveFileBytes.
// Save replaces the file whole (textfile::SafeFileWriter); where the user may not write to the
// path's folder, both use the user's copy in the target's per-user store.
void SavePuzzle(PuzzleView& view, const textfile::SaveTarget& target);
void LoadPuzzle(PuzzleView& view, const textfile::SaveTarget& target);

}  // namespace cluewright
