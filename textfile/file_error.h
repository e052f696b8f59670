#pragma once

#include <stdexcept>
#include <string>

namespace cluewright::textfile {

// A failure of the file layer: which file, and the system's own words for why.
class FileError : public std::runtime_error {
 public:
  FileError(std::string path, std::string reason)
      : std::runtime_error(path + ": " + reason),
        path_(std::move(path)),
        reason_(std::move(reason)) {}

  // errno as the system reports it.
  static FileError FromErrno(std::string path, int error_number);

  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

}  // namespace cluewright::textfile
