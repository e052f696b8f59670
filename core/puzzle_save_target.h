#pragma once

#include "save_target.h"

namespace cluewright::platform {
struct AppInfo;
}  // namespace cluewright::platform

namespace cluewright {

// The save file of a program: Cluewright.sav in the program's folder, with the per-user store
// for the program's title. The window and the command-line solver both call this, so that they
// share one save file.
textfile::SaveTarget PuzzleSaveTarget(const platform::AppInfo& app);

}  // namespace cluewright
