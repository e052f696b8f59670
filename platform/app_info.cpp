/*
 * Fills the program's description from build constants and takes its folder from the
 * /proc/self/exe link; when that link cannot be read, the folder falls back to ".", the working
 * directory.
 */
#include "app_info.h"

#include <filesystem>

#include "program_info.h"

namespace cluewright::platform {

std::string AppInfo::VersionText() const {
  return "Version " + std::to_string(major) + "." + std::to_string(minor) + "." +
         std::to_string(revision);
}

AppInfo CurrentApp() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return AppInfo{build::kTitle,     build::kMajor,
                 build::kMinor,     build::kRevision,
                 build::kCopyright, build::kCompany,
                 build::kWebSite,   error ? std::string(".") : exe.parent_path().string()};
}

}  // namespace cluewright::platform
