#pragma once

#include <filesystem>
#include <vector>

namespace cluewright::platform {

// Where the programs look for the files they ship with (help, word data), in order: beside the
// program, as in a build tree, then the installed data folder.
std::vector<std::filesystem::path> ProgramDataFolders(const std::filesystem::path& program_folder);

}  // namespace cluewright::platform
