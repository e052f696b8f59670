#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "save_target.h"

namespace cluewright::textfile {

// Replaces one file whole, or leaves it as it was. The new content goes to a new file beside the
// one it replaces, which Commit syncs and renames over it; until then the old file is untouched,
// and a writer destroyed without Commit removes the new file again.
//
// The file replaced is the target's, or the per-user store's copy of it (see virtual_store.h),
// and through a symbolic link the file the link leads to: the link stays a link. A replaced file
// keeps its permissions, and its owner and group where the system lets the writer set them. A
// file without any write permission is refused, as a write in place would be, and so is anything
// but a regular file (a FIFO, a device): it is left as it was.
//
// Every FileError names the file being replaced, never the new file's passing name.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(const SaveTarget& target);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // The file that Commit replaces.
  const std::string& path() const { return path_; }

  // Has write fill the new file, opening it by the path it is given.
  void Write(const std::function<void(const std::string& new_file)>& write);
  void Commit();

 private:
  std::string path_;
  std::string new_file_;  // empty once renamed
  int fd_ = -1;           // the new file, held open to sync it
  bool replaces_ = false;
  mode_t mode_ = 0;  // of the file replaced
  uid_t owner_ = 0;
  gid_t group_ = 0;
};

}  // namespace cluewright::textfile
