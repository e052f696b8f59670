#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cluewright::helpfile {

// Where a help file's directory lies, from the file's first kFileHeaderBytes bytes; null when the
// header is not one or places the directory outside the file or past kMaxHelpBytes.
inline constexpr std::size_t kFileHeaderBytes = 0x58;
struct DirectoryPlace {
  std::uint64_t offset;
  std::uint64_t length;
};
std::optional<DirectoryPlace> FindDirectory(std::string_view header, std::uint64_t file_size);

// The ordinary files the directory (its header and its chunks) lists, or null when it is damaged.
// More names than kMaxHelpObjects is a file too big, told by too_big.
std::optional<std::vector<std::string>> ListDirectory(std::string_view directory, bool& too_big);

}  // namespace cluewright::helpfile
