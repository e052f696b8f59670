#pragma once

#include <cstdint>
#include <string>

#include "file_error.h"

namespace cluewright::textfile {

// What the reasons say for a file that is no regular file, and for one that is too long.
inline constexpr char kNotARegularFile[] = "Not a regular file";
FileError TooLarge(std::string path, std::uint64_t max_bytes);

// Opens path for reading without waiting: a FIFO without a writer, or a device, would hold the
// reader for good, so anything but a regular file (a folder too, as EISDIR) is refused, as is
// one longer than max_bytes. Returns the descriptor, close-on-exec; throws FileError.
int OpenRegularFile(const std::string& path, std::uint64_t max_bytes);

// The whole of such a file; one that grows past max_bytes while it is read is refused too.
std::string ReadRegularFile(const std::string& path, std::uint64_t max_bytes);

}  // namespace cluewright::textfile
