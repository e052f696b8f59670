#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "temp_folder.h"

// What the harnesses share: the input as text, and a scratch folder of this process for the ones
// that must give their input as a file.
namespace cluewright::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Removed when the process ends normally, as a replay run and a timed fuzzing run both do.
inline std::string ScratchFolder() {
  static const test::TempFolder folder;
  return folder.path().string();
}

// Writes bytes to the file of that name in the scratch folder and returns its path.
inline std::string WriteScratch(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchFolder() + '/' + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));
  return path;
}

// Takes text of up to max characters off the front of the input, two bytes a character.
inline std::u16string TakeText(std::string_view& input, std::size_t max) {
  std::u16string text;
  while (input.size() >= 2 && text.size() < max) {
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(input[0]) |
                                            static_cast<unsigned char>(input[1]) << 8);
    input.remove_prefix(2);
    if (unit == 0xFFFF) break;  // ends this text
    text += unit;
  }
  return text;
}

}  // namespace cluewright::fuzz
