// cluewright-help-reader FILE: reads every object of a compiled HTML Help file with chmlib and
// writes them to standard output in the protocol of reader_protocol.h. The program that starts
// it limits its memory, CPU and time and trusts nothing it says; here, any object that cannot be
// read whole makes the file damaged, and the exit status is not 0.
#include <chm_lib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader_protocol.h"

namespace {

using namespace cluewright::helpfile;

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::uint64_t Little(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  }
  return value;
}

// Seven bits a byte, the high bit set on all but the last; null past the end or past 64 bits.
std::optional<std::uint64_t> Encint(std::string_view bytes, std::size_t& at) {
  std::uint64_t value = 0;
  for (int i = 0; i < 10 && at < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    value = (value << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

bool ReadAt(int fd, std::uint64_t offset, std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got =
        ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// The ordinary files the directory lists, or null when it is damaged. Every listing chunk is
// read, in its chain from the one with none before it: chmlib starts at the header's first-chunk
// field, which chmcmd writes as 1, and loses the names of chunk 0 once there are several. A chain
// that loops or leaves a listing chunk out makes the directory damaged.
// More names than the cap is a file too big, told by too_big.
std::optional<std::vector<std::string>> ListFiles(int fd, std::uint64_t file_size, bool& too_big) {
  constexpr std::size_t kItsf = 0x58;
  constexpr std::size_t kItsp = 0x54;
  constexpr std::size_t kChunkHeader = 0x14;
  constexpr std::uint32_t kNone = 0xFFFFFFFF;
  std::string header(kItsf, '\0');
  if (!ReadAt(fd, 0, header) || !header.starts_with("ITSF")) return std::nullopt;
  const std::uint64_t at = Little(header, 0x48, 8);
  const std::uint64_t length = Little(header, 0x50, 8);
  if (at > file_size || length > file_size - at || length < kItsp || length > kMaxHelpBytes) {
    return std::nullopt;
  }
  std::string directory(static_cast<std::size_t>(length), '\0');
  if (!ReadAt(fd, at, directory) || !directory.starts_with("ITSP")) return std::nullopt;
  const std::uint64_t header_length = Little(directory, 0x08, 4);
  const std::uint64_t block = Little(directory, 0x10, 4);
  if (header_length < kItsp || header_length > length || block <= kChunkHeader) return std::nullopt;
  const std::uint64_t chunks = (length - header_length) / block;

  const auto chunk = [&](std::uint64_t i) {
    return std::string_view(directory).substr(header_length + i * block, block);
  };
  std::vector<std::uint64_t> listing;
  std::optional<std::uint64_t> first;
  for (std::uint64_t i = 0; i < chunks; ++i) {
    if (!chunk(i).starts_with("PMGL")) continue;
    listing.push_back(i);
    if (Little(chunk(i), 0x0C, 4) == kNone) {
      if (first) return std::nullopt;
      first = i;
    }
  }
  if (!first) return std::nullopt;

  std::vector<std::string> files;
  std::vector<bool> seen(chunks, false);
  std::size_t names = 0;
  for (std::uint64_t i = *first; i != kNone;) {
    if (i >= chunks || seen[i] || !chunk(i).starts_with("PMGL")) return std::nullopt;
    seen[i] = true;
    const std::string_view page = chunk(i);
    const std::uint64_t free = Little(page, 0x04, 4);
    if (free > block - kChunkHeader) return std::nullopt;
    const std::string_view entries = page.substr(0, block - free);
    for (std::size_t pos = kChunkHeader; pos < entries.size();) {
      const auto name_length = Encint(entries, pos);
      if (!name_length || *name_length == 0 || *name_length > kMaxObjectName ||
          *name_length > entries.size() - pos) {
        return std::nullopt;
      }
      if (++names > kMaxHelpObjects) {
        too_big = true;
        return std::nullopt;
      }
      const std::string_view name = entries.substr(pos, *name_length);
      pos += *name_length;
      for (int field = 0; field < 3; ++field) {
        if (!Encint(entries, pos)) return std::nullopt;
      }
      const bool ordinary = name.size() > 1 && name.starts_with('/') && name[1] != '#' &&
                            name[1] != '$' && !name.ends_with('/');
      if (ordinary) files.emplace_back(name);
    }
    i = Little(page, 0x10, 4);
  }
  for (const std::uint64_t i : listing) {
    if (!seen[i]) return std::nullopt;
  }
  return files;
}

class Reader {
 public:
  Reader(chmFile* handle, std::uint64_t file_size) : handle_(handle), file_size_(file_size) {}

  // Writes the object's record; the exit status when it cannot be read whole or passes a cap.
  std::optional<int> Send(const std::string& name, bool required) {
    chmUnitInfo unit{};
    if (chm_resolve_object(handle_, name.c_str(), &unit) != CHM_RESOLVE_SUCCESS) {
      return required ? std::optional(kReaderDamaged) : std::nullopt;
    }
    // The length is the file's own claim: checked before it sizes an allocation. A stored
    // object cannot exceed the file, nor a compressed one 4 GiB; within that, an object past
    // what is left of the cap makes the file too big, not damaged.
    if ((unit.space == CHM_UNCOMPRESSED && unit.length > file_size_) ||
        unit.length > std::uint64_t{0xFFFF'FFFF}) {
      return kReaderDamaged;
    }
    if (unit.length > kMaxHelpBytes - total_) return kReaderTooBig;
    std::string bytes(static_cast<std::size_t>(unit.length), '\0');
    if (unit.length > 0 &&
        chm_retrieve_object(handle_, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                            static_cast<LONGINT64>(unit.length)) !=
            static_cast<LONGINT64>(unit.length)) {
      return kReaderDamaged;
    }
    total_ += unit.length;
    if (!WriteAll(EncodeObject(name, bytes))) return kReaderDamaged;
    return std::nullopt;
  }

 private:
  chmFile* handle_;
  std::uint64_t file_size_;
  std::uint64_t total_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return kReaderUsage;
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return kReaderDamaged;
  bool too_big = false;
  const auto files = ListFiles(fd, static_cast<std::uint64_t>(info.st_size), too_big);
  if (too_big) return kReaderTooBig;
  if (!files || files->empty()) return kReaderDamaged;
  // Closed on every way out, so that no status is lost to a leak check.
  const std::unique_ptr<chmFile, void (*)(chmFile*)> handle(chm_open(argv[1]), chm_close);
  if (handle == nullptr) return kReaderDamaged;

  Reader reader(handle.get(), static_cast<std::uint64_t>(info.st_size));
  if (!WriteAll(kReaderMagic)) return kReaderDamaged;
  for (const auto& name : *files) {
    if (const auto failed = reader.Send(name, true)) return *failed;
  }
  // The compiler's own tables: a file may lack them, but not hold them damaged.
  for (const char* table : {"/#SYSTEM", "/#IVB", "/#STRINGS"}) {
    if (const auto failed = reader.Send(table, false)) return *failed;
  }
  if (!WriteAll(EncodeEnd())) return kReaderDamaged;
  return 0;
}
