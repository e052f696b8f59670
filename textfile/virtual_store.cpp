#include "virtual_store.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "file_error.h"

namespace cluewright::textfile {
namespace {

namespace fs = std::filesystem;

// Private to the user, as XDG asks of the data folders it has programs create.
constexpr mode_t kFolderMode = 0700;
constexpr long kPasswdBufferFallback = 16384;

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// All of them, so that "/" joins as "" and never doubles a slash.
std::string WithoutTrailingSlashes(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

std::string AccountHome() {
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : kPasswdBufferFallback));
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || !IsAbsolute(found->pw_dir)) {
    return {};
  }
  return found->pw_dir;
}

// Empty when the path cannot be made absolute.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? std::string() : absolute.lexically_normal().string();
}

// 0, or the errno of the first folder that could not be made.
int MakeFolders(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  if (const int error = MakeFolders(folder.parent_path()); error != 0) return error;
  // Someone else may have made it meanwhile; the open will find out if it is no folder.
  return ::mkdir(folder.c_str(), kFolderMode) == 0 || errno == EEXIST ? 0 : errno;
}

// The store's place for the target's file, whether or not a copy is there; empty when none.
std::string StorePlace(const SaveTarget& target) {
  if (target.path.empty() || target.user_store.empty()) return {};
  const std::string absolute = AbsolutePath(target.path);
  return absolute.empty() ? std::string() : WithoutTrailingSlashes(target.user_store) + absolute;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string UserStoreRoot(const char* xdg_data_home, const char* home,
                          const std::string& program_title) {
  std::string data_home;
  if (IsAbsolute(xdg_data_home)) {
    data_home = WithoutTrailingSlashes(xdg_data_home);
  } else {
    const std::string home_folder = IsAbsolute(home) ? home : AccountHome();
    if (home_folder.empty()) return {};
    data_home = WithoutTrailingSlashes(home_folder) + "/.local/share";
  }
  return data_home + "/" + program_title + "/VirtualStore";
}

std::string FileForWriting(const SaveTarget& target) {
  const std::string copy = StorePlace(target);
  if (copy.empty()) return target.path;
  // Reads prefer an existing copy, so writes must go to it too, or a later Load would see an
  // older puzzle than the one just saved.
  if (Exists(copy)) return copy;
  const std::string folder = fs::path(AbsolutePath(target.path)).parent_path().string();
  if (::access(folder.c_str(), W_OK) == 0) return target.path;
  if (errno != EACCES && errno != EROFS && errno != EPERM) return target.path;
  if (const int error = MakeFolders(fs::path(copy).parent_path()); error != 0) {
    throw FileError::FromErrno(copy, error);
  }
  return copy;
}

std::string FileForReading(const SaveTarget& target) {
  const std::string copy = StorePlace(target);
  return !copy.empty() && Exists(copy) ? copy : target.path;
}

std::string UserStateFolder(const char* xdg_state_home, const char* home) {
  if (IsAbsolute(xdg_state_home)) return WithoutTrailingSlashes(xdg_state_home) + "/cluewright";
  const std::string home_folder = IsAbsolute(home) ? home : AccountHome();
  if (home_folder.empty()) return {};
  return WithoutTrailingSlashes(home_folder) + "/.local/state/cluewright";
}

void MakeUserFolders(const std::string& folder) {
  if (const int error = MakeFolders(folder); error != 0) throw FileError::FromErrno(folder, error);
}

}  // namespace cluewright::textfile
