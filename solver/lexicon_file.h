#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

#include "lexicon.h"
#include "trigram_model.h"

namespace cluewright::solver {

// A file mapped read-only: pages come in as they are touched, and every process that maps the
// installed file shares one copy of it in memory. A solve touches a few megabytes of the 55 MB,
// so a copy made at open would cost more than the solve. A file cut short or rewritten in place
// while mapped ends the program with status 3 and one line naming it (platform's mapping guard).
class MappedFile {
 public:
  // Throws textfile::FileError naming the path: a missing or unreadable file, one that is not a
  // regular file (read without blocking, so a FIFO cannot stall us), or an empty or huge one.
  explicit MappedFile(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const std::byte> bytes() const { return {static_cast<const std::byte*>(map_), size_}; }

 private:
  void* map_ = nullptr;
  std::size_t size_ = 0;
};

// The word data mapped from its file, with the trigram data from kTrigramFileName beside it.
class LexiconFile {
 public:
  // Throws textfile::FileError naming the file at fault, either file: see MappedFile, or one
  // that is no word data (the trigram data made for other word data included).
  explicit LexiconFile(const std::filesystem::path& path);
  ~LexiconFile();
  LexiconFile(const LexiconFile&) = delete;
  LexiconFile& operator=(const LexiconFile&) = delete;

  const Lexicon& lexicon() const { return *lexicon_; }

 private:
  MappedFile words_;
  std::unique_ptr<MappedFile> trigrams_;
  std::unique_ptr<Lexicon> lexicon_;
  std::unique_ptr<TrigramModel> model_;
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

// Whether a lower-case word is a dictionary word (with an ending or without), by the word data
// opened on first use; no word is when it cannot be opened.
std::function<bool(std::string_view)> DictionaryWords(LexiconOnDemand& words);
// Likewise whether it is a common one (LanguageModel::IsCommonWord).
std::function<bool(std::string_view)> CommonWords(LexiconOnDemand& words);

inline constexpr const char* kLexiconFileName = "lexicon.bin";
inline constexpr const char* kTrigramFileName = "trigram.bin";

// Where the programs find their word data: beside the program (a build tree), else in the
// installed data folder. The path returned when neither holds it is the installed one, so a
// failure names where the file belongs.
std::filesystem::path FindLexiconFile(const std::filesystem::path& program_folder);

}  // namespace cluewright::solver
