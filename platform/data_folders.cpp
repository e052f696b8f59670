#include "data_folders.h"

namespace cluewright::platform {
namespace {

// A package extracted or installed under another prefix keeps its data folder at the same place
// relative to the program; a program outside an installed tree uses the configured one.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& program_folder) {
  const auto moved = (program_folder / CLUEWRIGHT_DATA_FROM_BIN).lexically_normal();
  std::error_code error;
  return std::filesystem::is_directory(moved, error) ? moved
                                                     : std::filesystem::path(CLUEWRIGHT_DATA_DIR);
}

}  // namespace

std::vector<std::filesystem::path> ProgramDataFolders(const std::filesystem::path& program_folder) {
  return {program_folder, InstalledDataFolder(program_folder)};
}

}  // namespace cluewright::platform
