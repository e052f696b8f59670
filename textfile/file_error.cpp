/*
 * Builds the FileError for an errno value, with strerror's text as reason.
 */
#include "file_error.h"

#include <cstring>

namespace cluewright::textfile {

FileError FileError::FromErrno(std::string path, int error_number) {
  return FileError(std::move(path), std::strerror(error_number));
}

}  // namespace cluewright::textfile
