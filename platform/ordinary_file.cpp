/*
 * Converts backslash paths to native ones and tests the file they name, following symbolic links.
 */
#include "ordinary_file.h"

#include <sys/stat.h>

#include <algorithm>

namespace cluewright::platform {

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

bool IsOrdinaryFile(const std::string& path) {
  const std::string native = NativePath(path);
  // Without a slash, npos + 1 wraps to 0, so the whole path is the name.
  const std::string_view name = std::string_view(native).substr(native.find_last_of('/') + 1);
  if (name.empty() || name.front() == '.') return false;
  struct stat info {};
  return stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace cluewright::platform
