#include "safe_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "file_error.h"
#include "regular_file.h"
#include "virtual_store.h"

namespace cluewright::textfile {
namespace {

constexpr int kNewNameAttempts = 100;
constexpr int kLinkLimit = 40;  // as the kernel's own limit, before it reports ELOOP
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kPermissionBits = 07777;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that a write through path reaches: each link is followed, relative ones from their
// own folder. A link whose target is missing leads to that missing file, which is created.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < kLinkLimit; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) throw FileError::FromErrno(path, errno);
    target.resize(static_cast<std::size_t>(n));
    path = target.starts_with('/') || path.find('/') == std::string::npos
               ? target
               : FolderOf(path) + "/" + target;
  }
  throw FileError::FromErrno(path, ELOOP);
}

// Best effort: the rename has already happened, and either name on disk now holds a complete
// file, so a failure here costs at most the latest write after a crash.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SafeFileWriter::SafeFileWriter(const SaveTarget& target)
    : path_(FollowLinks(FileForWriting(target))) {
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw FileError::FromErrno(path_, EISDIR);
    // A rename over a FIFO or a device would put a plain file in its place.
    if (!S_ISREG(info.st_mode)) throw FileError(path_, kNotARegularFile);
    // Root may write anywhere, yet a file that nobody may write to was made read-only on purpose.
    if ((info.st_mode & kAnyWrite) == 0) throw FileError::FromErrno(path_, EACCES);
    if (::access(path_.c_str(), W_OK) != 0) throw FileError::FromErrno(path_, errno);
    replaces_ = true;
    mode_ = info.st_mode & kPermissionBits;
    owner_ = info.st_uid;
    group_ = info.st_gid;
  } else if (errno != ENOENT) {
    throw FileError::FromErrno(path_, errno);
  }

  const std::size_t slash = path_.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::random_device random;
  for (int attempt = 0; attempt < kNewNameAttempts; ++attempt) {
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, ".%08x%08x", random(), random());
    new_file_ = path_.substr(0, base) + "." + path_.substr(base) + suffix;
    // A new file's mode is narrowed by the umask, as for any new file.
    fd_ = ::open(new_file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  new_file_.clear();
  throw FileError::FromErrno(path_, error);
}

SafeFileWriter::~SafeFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!new_file_.empty()) ::unlink(new_file_.c_str());
}

void SafeFileWriter::Write(const std::function<void(const std::string& new_file)>& write) {
  if (new_file_.empty()) throw FileError::FromErrno(path_, EBADF);
  try {
    write(new_file_);
  } catch (const FileError& e) {
    if (e.path() != new_file_) throw;
    throw FileError(path_, e.reason());
  }
}

void SafeFileWriter::Commit() {
  if (new_file_.empty()) throw FileError::FromErrno(path_, EBADF);
  if (replaces_) {
    // Only root may give a file away, and a group only to one the writer is in; the owner's own
    // save keeps both anyway. The mode goes last: a change of owner clears set-id bits.
    if (::fchown(fd_, owner_, group_) != 0 && errno == EPERM)
      ::fchown(fd_, static_cast<uid_t>(-1), group_);
    if (::fchmod(fd_, mode_) != 0) throw FileError::FromErrno(path_, errno);
  }
  if (::fsync(fd_) != 0) throw FileError::FromErrno(path_, errno);
  const int fd = fd_;
  fd_ = -1;
  // Linux frees the descriptor even when close reports EINTR.
  if (::close(fd) != 0 && errno != EINTR) throw FileError::FromErrno(path_, errno);
  if (std::rename(new_file_.c_str(), path_.c_str()) != 0) {
    throw FileError::FromErrno(path_, errno);
  }
  new_file_.clear();
  SyncFolder(FolderOf(path_));
}

}  // namespace cluewright::textfile
