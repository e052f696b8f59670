#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// What the help reader process sends back: a magic line, then one record per object (a 32-bit
// little-endian name length, the name, a 32-bit data length, the data), then a zero name length
// that says the reader finished. The reader is trusted with nothing: the parser checks every
// length against what arrived and against the caps below.
namespace cluewright::helpfile {

inline constexpr std::string_view kReaderMagic = "CWHELP1\n";
// Help files are small; the caps keep a damaged or hostile one from taking the program's memory.
inline constexpr std::size_t kMaxHelpBytes = std::size_t{64} << 20;  // all objects together
inline constexpr std::size_t kMaxHelpObjects = 16384;
inline constexpr std::size_t kMaxObjectName = 1024;
// No honest answer is longer than this.
inline constexpr std::size_t kMaxAnswerBytes =
    kReaderMagic.size() + kMaxHelpBytes + kMaxHelpObjects * (8 + kMaxObjectName) + 4;

// One record as the reader writes it, and the end mark.
std::string EncodeObject(std::string_view name, std::string_view bytes);
std::string EncodeEnd();

// The objects by name, or null when the answer is malformed: a wrong magic line, a length past
// the end, a name that is empty, does not start with "/", holds a NUL or repeats, a cap passed,
// a missing end mark or bytes after it.
std::optional<std::map<std::string, std::string>> ParseReaderAnswer(std::string_view answer);

}  // namespace cluewright::helpfile
