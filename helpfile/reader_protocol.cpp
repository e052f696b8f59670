/*
 * Writes and parses the byte stream that carries a help file's objects between processes. The
 * encoders return pieces for the sender to join, while the parser moves one offset through the
 * answer and gives up at the first thing out of order, so a caller gets a complete set of objects
 * or none.
 */
#include "reader_protocol.h"

namespace cluewright::helpfile {
namespace {

// Lowest byte first on any machine: 258 becomes 02 01 00 00. Bits above the low 32 are dropped.
std::string Dword(std::size_t value) {
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The next 32-bit length, moving at past it; null when fewer than four bytes are left.
std::optional<std::size_t> TakeLength(std::string_view answer, std::size_t& at) {
  // The offset never passes the end, so this subtraction cannot wrap.
  if (answer.size() - at < 4) return std::nullopt;
  std::size_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= std::size_t{static_cast<unsigned char>(answer[at + i])} << (8 * i);
  }
  at += 4;
  return value;
}

std::optional<std::string_view> TakeBytes(std::string_view answer, std::size_t& at,
                                          std::size_t length) {
  // Compares with what is left, since at + length could overflow where std::size_t has 32 bits.
  if (answer.size() - at < length) return std::nullopt;
  const std::string_view bytes = answer.substr(at, length);
  at += length;
  return bytes;
}

}  // namespace

std::string EncodeObject(std::string_view name, std::string_view bytes) {
  std::string record = Dword(name.size());
  record += name;
  record += Dword(bytes.size());
  record += bytes;
  return record;
}

std::string EncodeEnd() { return Dword(0); }

std::optional<std::map<std::string, std::string>> ParseReaderAnswer(std::string_view answer) {
  if (!answer.starts_with(kReaderMagic)) return std::nullopt;
  std::map<std::string, std::string> objects;
  std::size_t total = 0;
  for (std::size_t at = kReaderMagic.size();;) {
    const auto name_length = TakeLength(answer, at);
    if (!name_length) return std::nullopt;
    if (*name_length == 0) {
      // The end mark counts only as the very last bytes.
      if (at != answer.size()) return std::nullopt;
      return objects;
    }
    if (*name_length > kMaxObjectName || objects.size() == kMaxHelpObjects) return std::nullopt;
    const auto name = TakeBytes(answer, at, *name_length);
    if (!name || !name->starts_with('/') || name->find('\0') != std::string_view::npos) {
      return std::nullopt;
    }
    const auto length = TakeLength(answer, at);
    // The total stays within the cap, so the difference cannot wrap: after 60 MiB, a record may
    // hold at most 4 MiB.
    if (!length || *length > kMaxHelpBytes - total) return std::nullopt;
    const auto bytes = TakeBytes(answer, at, *length);
    if (!bytes) return std::nullopt;
    total += *length;
    // A repeated name makes emplace report false, which refuses the whole answer.
    if (!objects.emplace(*name, *bytes).second) return std::nullopt;
  }
}

}  // namespace cluewright::helpfile
