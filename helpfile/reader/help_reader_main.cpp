// cluewright-help-reader FILE: reads every object of a compiled HTML Help file with chmlib and
// writes them to standard output in the protocol of reader_protocol.h. The program that starts
// it limits its memory, CPU and time and trusts nothing it says; here, any object that cannot be
// read whole makes the file damaged, and the exit status is not 0.
#include <chm_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reader_protocol.h"

namespace {

using namespace cluewright::helpfile;

constexpr int kDamaged = 1;
constexpr int kUsage = 2;

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

struct Listing {
  std::vector<std::string> names;  // the ordinary files
  std::size_t seen = 0;
  bool damaged = false;
};

// Every entry of the directory passes here, the compiler's own among them, so that a damaged one
// is seen: a directory whose pages loop lists the same names without end, and the cap stops it.
int Collect(chmFile*, chmUnitInfo* unit, void* context) {
  auto& listing = *static_cast<Listing*>(context);
  const std::string_view name(unit->path);
  if (name.empty() || ++listing.seen > kMaxHelpObjects) {
    listing.damaged = true;
    return CHM_ENUMERATOR_FAILURE;
  }
  const bool ordinary = name.size() > 1 && name.starts_with('/') && name[1] != '#' &&
                        name[1] != '$' && !name.ends_with('/');
  if (ordinary) listing.names.emplace_back(name);
  return CHM_ENUMERATOR_CONTINUE;
}

class Reader {
 public:
  Reader(chmFile* handle, std::uint64_t file_size) : handle_(handle), file_size_(file_size) {}

  // Writes the object's record; false when it cannot be read whole or passes a cap.
  bool Send(const std::string& name, bool required) {
    chmUnitInfo unit{};
    if (chm_resolve_object(handle_, name.c_str(), &unit) != CHM_RESOLVE_SUCCESS) return !required;
    // The length is the file's own claim: checked before it sizes an allocation. A stored
    // object cannot exceed the file; a compressed one is held to what is left of the cap.
    const std::uint64_t left = kMaxHelpBytes - total_;
    if (unit.length > left || (unit.space == CHM_UNCOMPRESSED && unit.length > file_size_)) {
      return false;
    }
    std::string bytes(static_cast<std::size_t>(unit.length), '\0');
    if (unit.length > 0 &&
        chm_retrieve_object(handle_, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                            static_cast<LONGINT64>(unit.length)) !=
            static_cast<LONGINT64>(unit.length)) {
      return false;
    }
    total_ += unit.length;
    return WriteAll(EncodeObject(name, bytes));
  }

 private:
  chmFile* handle_;
  std::uint64_t file_size_;
  std::uint64_t total_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return kUsage;
  struct stat info {};
  if (::stat(argv[1], &info) != 0 || !S_ISREG(info.st_mode)) return kDamaged;
  chmFile* handle = chm_open(argv[1]);
  if (handle == nullptr) return kDamaged;

  Listing listing;
  const int listed = chm_enumerate(handle, CHM_ENUMERATE_ALL, Collect, &listing);
  // A directory that lists no page at all is one that chmlib could not follow.
  if (listed == 0 || listing.damaged || listing.names.empty()) return kDamaged;

  Reader reader(handle, static_cast<std::uint64_t>(info.st_size));
  if (!WriteAll(kReaderMagic)) return kDamaged;
  for (const auto& name : listing.names) {
    if (!reader.Send(name, true)) return kDamaged;
  }
  // The compiler's own tables: a file may lack them, but not hold them damaged.
  for (const char* table : {"/#SYSTEM", "/#IVB", "/#STRINGS"}) {
    if (!reader.Send(table, false)) return kDamaged;
  }
  if (!WriteAll(EncodeEnd())) return kDamaged;
  chm_close(handle);
  return 0;
}
