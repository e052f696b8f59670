#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>

#include "lexicon.h"

namespace cluewright::solver {

// The word data mapped read-only from its file: pages come in as the solver touches them, and
// every process that maps the installed file shares one copy of it in memory.
class LexiconFile {
 public:
  // Throws textfile::FileError naming the path: a missing or unreadable file, one that is not a
  // regular file (read without blocking, so a FIFO cannot stall us), or one that is no word data.
  explicit LexiconFile(const std::filesystem::path& path);
  ~LexiconFile();
  LexiconFile(const LexiconFile&) = delete;
  LexiconFile& operator=(const LexiconFile&) = delete;

  const Lexicon& lexicon() const { return *lexicon_; }

 private:
  void* map_ = nullptr;
  std::size_t size_ = 0;
  std::unique_ptr<Lexicon> lexicon_;
};

// Opens the word data on the first request, so runs that never solve never touch the file. Safe
// to ask from several threads; a failed open is tried again on the next request.
class LexiconOnDemand {
 public:
  explicit LexiconOnDemand(std::filesystem::path path) : path_(std::move(path)) {}

  const Lexicon& Get();  // throws textfile::FileError
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  std::unique_ptr<LexiconFile> file_;
};

inline constexpr const char* kLexiconFileName = "lexicon.bin";

// Where the programs find their word data: beside the program (a build tree), else in the
// installed data folder. The path returned when neither holds it is the installed one, so a
// failure names where the file belongs.
std::filesystem::path FindLexiconFile(const std::filesystem::path& program_folder);

}  // namespace cluewright::solver
