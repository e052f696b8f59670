/*
 * Hands a buffer to write in a loop until nothing is left.
 */
#include "standard_output.h"

#include <unistd.h>

#include <cerrno>

namespace cluewright::platform {

bool WriteAllToStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    // Interrupted before writing anything, so the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace cluewright::platform
