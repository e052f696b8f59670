#pragma once

#include <optional>
#include <string>

#include "letters.h"
#include "save_target.h"

// The command line's way into the window's save file: only through the core's save code.
namespace cluewright::cli {

// The named file, or with an empty name the window's save file.
textfile::SaveTarget SaveTargetFor(const std::string& file, const textfile::SaveTarget& window);

// Both throw textfile::FileError; a failed save leaves the file as it was.
PuzzleSnapshot LoadSavedPuzzle(const textfile::SaveTarget& target);
void SaveSavedPuzzle(const textfile::SaveTarget& target, const PuzzleSnapshot& puzzle);

// "the program's folder is not writable: the save went to your own copy in the per-user store",
// or nothing when the file itself was written.
std::optional<std::string> RedirectNote(const textfile::SaveTarget& target);

}  // namespace cluewright::cli
