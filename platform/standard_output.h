#pragma once

#include <string_view>

namespace cluewright::platform {

// Writes every byte to standard output, across short writes and interruptions; false when the
// reader of the other end is gone or the write fails.
bool WriteAllToStandardOutput(std::string_view bytes);

}  // namespace cluewright::platform
