/*
 * Maps the word data and the trigram data read-only and builds the language objects over the
 * mapped bytes. LexiconFile works in a strict order: map the words, build the Lexicon, map the
 * trigram file from the same folder, build the model against that Lexicon, then attach it.
 * LexiconOnDemand puts all this off until the first request and keeps the result under its mutex.
 * The two word predicates ask through it and turn a FileError into false.
 */
#include "lexicon_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "data_folders.h"
#include "file_error.h"
#include "language_model.h"
#include "mapping_guard.h"

namespace cluewright::solver {
namespace {

// Far above any word data we make; a larger file is not ours.
constexpr off_t kMaxLexiconBytes = off_t{1} << 30;

// Closes the descriptor on every way out of the MappedFile constructor, throws included; a
// constructor that throws never reaches its own class's destructor.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  const Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) throw textfile::FileError::FromErrno(name, errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) throw textfile::FileError::FromErrno(name, errno);
  if (!S_ISREG(status.st_mode)) throw textfile::FileError(name, "not a regular file");
  // mmap refuses a length of zero, so an empty file has to be caught before it.
  if (status.st_size == 0 || status.st_size > kMaxLexiconBytes) {
    throw textfile::FileError(name, "not Cluewright's word data (wrong size)");
  }
  size_ = static_cast<std::size_t>(status.st_size);
  // The mapping outlives the descriptor, which closes when the constructor returns.
  map_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.get(), 0);
  if (map_ == MAP_FAILED) {
    map_ = nullptr;
    throw textfile::FileError::FromErrno(name, errno);
  }
  platform::GuardMapping(map_, size_, name);
}

MappedFile::~MappedFile() {
  if (map_ == nullptr) return;
  // Before munmap, since the kernel may give the freed addresses to another mapping at once.
  platform::UnguardMapping(map_);
  ::munmap(map_, size_);
}

LexiconFile::LexiconFile(const std::filesystem::path& path) : words_(path) {
  try {
    lexicon_ = std::make_unique<Lexicon>(words_.bytes());
  } catch (const std::runtime_error& e) {
    throw textfile::FileError(path.string(),
                              std::string("not Cluewright's word data (") + e.what() + ")");
  }
  const std::filesystem::path trigram_path = path.parent_path() / kTrigramFileName;
  // Mapped outside the try blocks, so its FileError, which already names the trigram file, is not
  // wrapped again.
  trigrams_ = std::make_unique<MappedFile>(trigram_path);
  try {
    model_ = std::make_unique<TrigramModel>(trigrams_->bytes(), *lexicon_);
  } catch (const std::runtime_error& e) {
    throw textfile::FileError(trigram_path.string(),
                              std::string("not Cluewright's word data (") + e.what() + ")");
  }
  lexicon_->set_trigrams(model_.get());
}

// Members die in reverse order of declaration, so the model and the Lexicon go before the mappings
// they were built over.
LexiconFile::~LexiconFile() = default;

const Lexicon& LexiconOnDemand::Get() {
  const std::lock_guard lock(mutex_);
  // The lock is held while opening, so threads that ask together wait for one LexiconFile. Once
  // set, it is never replaced, so the reference returned stays good as long as this object lives.
  if (!file_) file_ = std::make_unique<LexiconFile>(path_);
  return file_->lexicon();
}

std::filesystem::path FindLexiconFile(const std::filesystem::path& program_folder) {
  std::filesystem::path found;
  for (const auto& folder : platform::ProgramDataFolders(program_folder)) {
    found = folder / kLexiconFileName;
    // With an error code, a folder that cannot be examined counts as not holding the file instead
    // of throwing.
    std::error_code ignored;
    if (std::filesystem::exists(found, ignored)) break;
  }
  return found;
}

std::function<bool(std::string_view)> DictionaryWords(LexiconOnDemand& words) {
  // Holds a reference, so `words` must outlive the returned function.
  return [&words](std::string_view word) {
    try {
      return LanguageModel(words.Get()).InDictionary(word);
    } catch (const textfile::FileError&) {
      return false;
    }
  };
}

std::function<bool(std::string_view)> CommonWords(LexiconOnDemand& words) {
  return [&words](std::string_view word) {
    try {
      return LanguageModel(words.Get()).IsCommonWord(word);
    } catch (const textfile::FileError&) {
      return false;
    }
  };
}

}  // namespace cluewright::solver
