#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle_history.h"

namespace cluewright {

// The puzzle on screen, while it is not saved, is kept in a recovery copy so that neither Exit
// nor a crash loses it. Each running window keeps its own, named by its process and a random
// tag, in the save file's format, in the user's state folder; never the save file itself.

// The user's state folder for Cluewright, from the environment; empty when there is none.
std::string PuzzleRecoveryFolder();

// A new name for a copy in folder, held by its window until ReleaseRecoveryPath: a copy whose
// window is gone is left to the next start, whether its process ended or not.
std::string NewRecoveryPath(const std::string& folder);
void ReleaseRecoveryPath(const std::string& path);

struct RecoveryCopy {
  std::string path;
  std::int64_t written = 0;  // seconds since the epoch
};
// The copies that windows no longer open left in folder, newest first; anything of a copy's
// name counts, whatever it is, so that the reader can say why it is refused.
std::vector<RecoveryCopy> LeftRecoveryCopies(const std::string& folder);

// Replaces the copy whole (making the folder when it is missing) or leaves it as it was; both
// throw textfile::FileError. A copy is read as a save file is: a regular file of bounded size.
void WriteRecoveryCopy(const std::string& path, const PuzzleSnapshot& puzzle);
PuzzleSnapshot ReadRecoveryCopy(const std::string& path);
// Removes a copy; one that is gone already is no failure. False when it could not be removed.
bool RemoveRecoveryCopy(const std::string& path);

}  // namespace cluewright
