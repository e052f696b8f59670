#include "puzzle_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "file_error.h"
#include "puzzle_model.h"
#include "qbx_text_stream.h"
#include "virtual_store.h"

namespace cluewright {
namespace {

constexpr std::int32_t kModeRead = 1;
constexpr std::int32_t kModeWrite = 8;
constexpr std::int32_t kFormat = -1;
constexpr int kLineCount = 1 + kLetterCount;
constexpr int kTempNameAttempts = 100;

using Lines = std::array<std::u16string, kLineCount>;

// A CR would end the line on Load, so every line break is kept as a lone LF and the file
// always has 27 lines.
std::u16string WithLoneLineFeeds(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') {
      out.push_back(text[i]);
      continue;
    }
    out.push_back(u'\n');
    if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  return out;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The new file is written beside the old one, under a name nobody else can have taken, and
// removed again unless it has been renamed over the old one.
class TempFile {
 public:
  explicit TempFile(const std::string& save_path) {
    const std::size_t slash = save_path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::random_device random;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
      char suffix[20];
      std::snprintf(suffix, sizeof suffix, ".%08x%08x", random(), random());
      path_ = save_path.substr(0, base) + "." + save_path.substr(base) + suffix;
      // The mode is narrowed by the umask, as for any new file.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ >= 0) return;
      if (errno != EEXIST) break;
    }
    const int error = errno;
    path_.clear();
    throw textfile::FileError::FromErrno(save_path, error);
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  int TakeDescriptor() { return std::exchange(fd_, -1); }
  void Keep() { path_.clear(); }

 private:
  std::string path_;
  int fd_ = -1;
};

// Best effort: the rename has already happened, and either name on disk now holds a complete
// save file, so a failure here costs at most the latest Save after a crash.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SavePuzzle(PuzzleView& view, const std::string& path) {
  Lines lines;
  lines[0] = WithLoneLineFeeds(view.GetClueText());
  for (int i = 0; i < kLetterCount; ++i) lines[i + 1] = WithLoneLineFeeds(view.GetLetterText(i));
  // In a folder this user may not write to, the save file is the user's copy in the store, and
  // the temporary file goes beside that copy, as a rename cannot cross file systems.
  const std::string target = textfile::ResolveForWriting(path);
  {
    textfile::QBXTextStream stream;
    TempFile temp(target);
    // Errors name the save file: the temporary name would mean nothing to the user.
    stream.AdoptFile(temp.TakeDescriptor(), target, kModeWrite, kFormat);
    for (const auto& line : lines) stream.WriteLine(line);
    stream.FlushToDisk();
    stream.CloseFile();
    if (std::rename(temp.path().c_str(), target.c_str()) != 0) {
      throw textfile::FileError::FromErrno(target, errno);
    }
    temp.Keep();
  }
  SyncFolder(FolderOf(target));
  view.SetTitle(kTitleSaved);
}

void LoadPuzzle(PuzzleView& view, const std::string& path) {
  Lines lines;  // every line is read before the view changes, so a failure leaves it alone
  {
    textfile::QBXTextStream stream;
    stream.OpenTextFile(path, kModeRead, kFormat);
    for (auto& line : lines) line = stream.ReadLine();
  }
  view.SetClueText(lines[0]);
  // A letter box holds one character.
  for (int i = 0; i < kLetterCount; ++i) view.SetLetterText(i, lines[i + 1].substr(0, 1));
  view.SetTitle(kTitleSaved);
}

void SavePuzzle(PuzzleView& view, const textfile::SaveTarget& target) {
  SavePuzzle(view, target.path);
}

void LoadPuzzle(PuzzleView& view, const textfile::SaveTarget& target) {
  LoadPuzzle(view, target.path);
}

}  // namespace cluewright
