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

#include "directory.h"
#include "reader_protocol.h"
#include "standard_output.h"

namespace {

using namespace cluewright::helpfile;
using cluewright::platform::WriteAllToStandardOutput;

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

// The ordinary files the directory lists, or null when the file or its directory is damaged.
std::optional<std::vector<std::string>> ListFiles(int fd, std::uint64_t file_size, bool& too_big) {
  std::string header(kFileHeaderBytes, '\0');
  if (!ReadAt(fd, 0, header)) return std::nullopt;
  const auto place = FindDirectory(header, file_size);
  if (!place) return std::nullopt;
  std::string directory(static_cast<std::size_t>(place->length), '\0');
  if (!ReadAt(fd, place->offset, directory)) return std::nullopt;
  return ListDirectory(directory, too_big);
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
    if (!WriteAllToStandardOutput(EncodeObject(name, bytes))) return kReaderDamaged;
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
  if (!WriteAllToStandardOutput(kReaderMagic)) return kReaderDamaged;
  for (const auto& name : *files) {
    if (const auto failed = reader.Send(name, true)) return *failed;
  }
  // The compiler's own tables: a file may lack them, but not hold them damaged.
  for (const char* table : {"/#SYSTEM", "/#IVB", "/#STRINGS"}) {
    if (const auto failed = reader.Send(table, false)) return *failed;
  }
  if (!WriteAllToStandardOutput(EncodeEnd())) return kReaderDamaged;
  return 0;
}
