#include "lexicon.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "file_error.h"
#include "lexicon_file.h"
#include "solver.h"
#include "temp_folder.h"
#include "test_lexicon.h"

namespace cluewright::solver {
namespace {

TEST(Lexicon, FindsWordsByTextAndByPattern) {
  const Lexicon& lexicon = test::TestLexicon();
  for (const char* word : {"the", "don't", "quip", "a", "i"}) {
    const std::uint32_t id = lexicon.Find(word);
    ASSERT_NE(id, Lexicon::kNoWord) << word;
    EXPECT_EQ(lexicon.text(id), word);
  }
  EXPECT_EQ(lexicon.Find("qzxv"), Lexicon::kNoWord);
  EXPECT_EQ(lexicon.Find("The"), Lexicon::kNoWord);  // lower case only

  std::uint32_t first = 0;
  const auto words = lexicon.WordsWithPattern("abc", &first);
  ASSERT_FALSE(words.empty());
  const std::uint32_t the = lexicon.Find("the");
  EXPECT_TRUE(the >= first && the < first + words.size());
  for (std::size_t i = 1; i < words.size(); ++i) {
    EXPECT_GE(words[i - 1].log_prob, words[i].log_prob);
  }
  EXPECT_TRUE(lexicon.WordsWithPattern("aaaaaaaaaaaa", &first).empty());
}

TEST(Lexicon, WordPairsCountWhatTheCorpusHas) {
  const Lexicon& lexicon = test::TestLexicon();
  const std::uint32_t of = lexicon.Find("of"), the = lexicon.Find("the");
  EXPECT_GT(lexicon.PairCount(of, the), lexicon.PairCount(the, of));
  EXPECT_GT(lexicon.PairCount(Lexicon::kNoWord, the), 0u);  // "The" starts many sentences
  EXPECT_GE(lexicon.ContextCount(of), lexicon.PairCount(of, the));
}

// The header's print is that of the pinned sources' checksums and the word list in id order, so
// word data made from other sources, or kept from an older making, is known by it.
TEST(LexiconHeader, PrintsThePinnedSourcesAndTheWords) {
  const Lexicon& lexicon = test::TestLexicon();
  lexicon_layout::SourcesPrint print;
  const std::string_view checksums = CLUEWRIGHT_SOURCE_CHECKSUMS;
  for (std::size_t at = 0;;) {
    const std::size_t comma = checksums.find(',', at);
    print.Add(checksums.substr(at, comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  for (std::uint32_t id = 0; id < lexicon.word_count(); ++id) print.Add(lexicon.text(id));
  EXPECT_EQ(lexicon.print(), print.value());
}

// Data that is not a whole table is refused, never read past its end.
TEST(Lexicon, RefusesDataThatIsCutShortOrForeign) {
  std::ifstream file(CLUEWRIGHT_TEST_LEXICON, std::ios::binary);
  const std::vector<char> data{std::istreambuf_iterator<char>(file), {}};
  std::vector<std::uint64_t> copy((data.size() + 7) / 8);  // 8-byte aligned, as the data is
  std::memcpy(copy.data(), data.data(), data.size());
  const auto* bytes = reinterpret_cast<const std::byte*>(copy.data());

  EXPECT_NO_THROW(Lexicon(std::span<const std::byte>(bytes, data.size())));
  for (std::size_t size :
       {std::size_t{0}, std::size_t{64}, std::size_t{128}, data.size() / 2, data.size() - 1}) {
    EXPECT_THROW(Lexicon(std::span<const std::byte>(bytes, size)), std::runtime_error) << size;
  }
  copy[0] ^= 1;  // the magic number
  EXPECT_THROW(Lexicon(std::span<const std::byte>(bytes, data.size())), std::runtime_error);
}

// The real data in an 8-byte aligned buffer, as a mapping gives it, to damage one table at a time.
class DamagedWords {
 public:
  DamagedWords() {
    static const std::vector<char> data = [] {
      std::ifstream file(CLUEWRIGHT_TEST_LEXICON, std::ios::binary);
      return std::vector<char>{std::istreambuf_iterator<char>(file), {}};
    }();
    size_ = data.size();
    copy_.resize((size_ + 7) / 8);
    std::memcpy(copy_.data(), data.data(), size_);
    std::memcpy(&header_, copy_.data(), sizeof(header_));
  }
  const LexiconHeader& header() const { return header_; }
  std::span<const std::byte> bytes() const {
    return {reinterpret_cast<const std::byte*>(copy_.data()), size_};
  }
  template <typename T>
  void Put(std::size_t offset, T value) {
    std::memcpy(reinterpret_cast<char*>(copy_.data()) + offset, &value, sizeof(value));
  }
  void Fill(std::size_t offset, std::size_t count, unsigned char value) {
    std::memset(reinterpret_cast<char*>(copy_.data()) + offset, value, count);
  }

 private:
  std::vector<std::uint64_t> copy_;
  std::size_t size_ = 0;
  LexiconHeader header_{};
};

// Damage behind an intact header is refused at open, so nothing later reads out of bounds or
// ranks with numbers that are not numbers.
TEST(Lexicon, RefusesDamagedTables) {
  constexpr std::size_t kWord = sizeof(Lexicon::Word), kPattern = sizeof(Lexicon::Pattern);
  static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    void (*damage)(DamagedWords&);
  } cases[] = {
      {"huge text offset",
       [](DamagedWords& d) { d.Put<std::uint32_t>(d.header().words_offset, 0x7FFFFFF0); }},
      {"text past its pool",
       [](DamagedWords& d) {
         d.Put<std::uint32_t>(d.header().words_offset,
                              d.header().patterns_offset - d.header().pool_offset);
       }},
      {"huge word length",
       [](DamagedWords& d) { d.Put<std::uint16_t>(d.header().words_offset + 4, 0xFFFF); }},
      {"NaN odds", [](DamagedWords& d) { d.Put(d.header().words_offset + kWord * 7 + 8, nan); }},
      {"infinite odds",
       [](DamagedWords& d) {
         d.Put(d.header().words_offset + 8, -std::numeric_limits<float>::infinity());
       }},
      {"odds above one", [](DamagedWords& d) { d.Put(d.header().words_offset + 8, 2.0f); }},
      {"foreign byte in a word", [](DamagedWords& d) { d.Fill(d.header().pool_offset, 1, 0xC3); }},
      {"pattern past its pool",
       [](DamagedWords& d) { d.Put<std::uint32_t>(d.header().patterns_offset, 0x7FFFFFF0); }},
      {"pattern's words past the list",
       [](DamagedWords& d) {
         d.Put<std::uint32_t>(d.header().patterns_offset + kPattern * 3 + 12, 0xFFFFFFF0);
       }},
      {"pattern starting elsewhere",
       [](DamagedWords& d) { d.Put<std::uint32_t>(d.header().patterns_offset + kPattern + 8, 0); }},
      {"word of another length",
       [](DamagedWords& d) { d.Put<std::uint16_t>(d.header().words_offset + kWord * 5 + 4, 2); }},
      {"tag 255", [](DamagedWords& d) { d.Fill(d.header().word_tags_offset, 1, 255); }},
      {"zeroed class tables",
       [](DamagedWords& d) {
         d.Fill(d.header().tag_tables_offset, 4 * (d.header().tag_count + 1) * d.header().tag_count,
                0);
       }},
      {"NaN class move", [](DamagedWords& d) { d.Put(d.header().tag_tables_offset + 4, nan); }},
      {"pools out of order",
       [](DamagedWords& d) {
         d.Put<std::uint32_t>(offsetof(LexiconHeader, patterns_offset), d.header().pool_offset - 8);
       }},
  };
  for (const auto& c : cases) {
    DamagedWords data;
    c.damage(data);
    EXPECT_THROW(Lexicon{data.bytes()}, std::runtime_error) << c.name;
  }
}

// A word table whose ids point anywhere, or that has no empty slot, is looked up in bounded time
// and never past the words: the lookup misses instead.
TEST(Lexicon, LooksUpInADamagedWordTableWithoutHangingOrReadingPastIt) {
  for (const unsigned char fill : {0xFF, 0x01}) {  // ids past the words; every slot full
    DamagedWords data;
    data.Fill(data.header().hash_offset, std::size_t{4} * data.header().hash_slots, fill);
    const Lexicon lexicon(data.bytes());
    EXPECT_EQ(lexicon.Find("qzxv"), Lexicon::kNoWord) << int{fill};
    const std::uint32_t found = lexicon.Find("the");
    EXPECT_TRUE(found == Lexicon::kNoWord || lexicon.text(found) == "the") << int{fill};
  }
}

// Random damage anywhere behind the header is either refused or read safely: every kind of
// lookup and a whole solve stay inside the data (the sanitizer build checks the reads).
TEST(Lexicon, RandomDamageIsRefusedOrReadSafely) {
  std::mt19937 random(29);
  int opened = 0;
  for (int copy = 0; copy < 30; ++copy) {
    DamagedWords data;
    std::uniform_int_distribution<std::size_t> where(sizeof(LexiconHeader),
                                                     data.bytes().size() - 1);
    for (int i = 0; i < 200; ++i) data.Fill(where(random), 1, static_cast<unsigned char>(random()));
    try {
      const Lexicon lexicon(data.bytes());
      ++opened;
      Solver solver(lexicon);
      Options options;
      const Result result = solver.Solve(u"QON OHNPUJ MNP'Q DSRA S HXUKQ.", options);
      for (const char* word : {"the", "don't", "quip"}) (void)lexicon.Find(word);
      (void)result;
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_LT(opened, 30);  // 200 changes in 14 MB hit a checked table nearly every time
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A file whose header is not this build's is refused before any table is read: another format's
// magic, another version, or a size other than the header gives (cut short, or grown).
TEST(LexiconFile, RefusesAHeaderThatDoesNotFit) {
  const std::string real = ReadAll(CLUEWRIGHT_TEST_LEXICON);
  auto with_field = [&](std::size_t offset, std::uint32_t value) {
    std::string changed = real;
    std::memcpy(changed.data() + offset, &value, sizeof(value));
    return changed;
  };
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"magic", with_field(offsetof(LexiconHeader, magic), LexiconHeader::kMagic ^ 1),
       "unknown format"},
      {"version", with_field(offsetof(LexiconHeader, version), LexiconHeader::kVersion + 1),
       "unknown format"},
      {"grown", real + std::string(8, '\0'), "not the " + std::to_string(real.size())},
      {"cut short", real.substr(0, real.size() - 8), "not the " + std::to_string(real.size())},
      {"size field", with_field(offsetof(LexiconHeader, file_size), 96), "not the 96"},
  };
  for (const auto& c : cases) {
    const test::TempFolder folder;
    const std::string path = folder.Write(kLexiconFileName, c.bytes);
    try {
      LexiconFile file(path);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const textfile::FileError& e) {
      EXPECT_EQ(e.path(), path) << c.name;
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.name << ": " << e.reason();
    }
  }
}

// Whatever lies where the word data should be, opening it ends in an error naming the file, never
// in a hang or a crash.
TEST(LexiconFile, RefusesWhatIsNotWordData) {
  const test::TempFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {folder / "missing", "No such file or directory"},
      {folder.Path(), "not a regular file"},
      {fifo, "not a regular file"},
      {folder.Write("empty", ""), "not Cluewright's word data"},
      {folder.Write("text", std::string(4096, 'x')), "not Cluewright's word data"},
  };
  for (const auto& c : cases) {
    try {
      LexiconFile file(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const textfile::FileError& e) {
      EXPECT_EQ(e.path(), c.path);
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
    }
  }
  EXPECT_GT(LexiconFile(CLUEWRIGHT_TEST_LEXICON).lexicon().word_count(), 10000u);
}

// The trigram data is keyed by the word data's ids, so the pair is opened together: a missing,
// damaged or mismatched trigram file is an error naming it, not a solver that quietly knows less.
TEST(LexiconFile, NeedsTheTrigramDataMadeForIt) {
  const std::filesystem::path real_trigrams =
      std::filesystem::path(CLUEWRIGHT_TEST_LEXICON).parent_path() / kTrigramFileName;
  std::ifstream in(real_trigrams, std::ios::binary);
  std::string header(sizeof(TrigramHeader), '\0');
  ASSERT_TRUE(in.read(header.data(), static_cast<std::streamsize>(header.size())));
  std::string other_words = header;
  other_words[offsetof(TrigramHeader, lexicon_print)] ^= 1;
  const struct {
    const char* name;
    std::optional<std::string> trigrams;  // none: no trigram file
    const char* reason;
  } cases[] = {
      {"missing", std::nullopt, "No such file or directory"},
      {"header only", header, "a section lies outside"},
      {"other word data", other_words + std::string(64, '\0'), "made for other word data"},
      {"not trigram data", std::string(4096, 'x'), "unknown format"},
  };
  for (const auto& c : cases) {
    const test::TempFolder folder;
    std::filesystem::create_symlink(CLUEWRIGHT_TEST_LEXICON, folder.path() / kLexiconFileName);
    if (c.trigrams) folder.Write(kTrigramFileName, *c.trigrams);
    try {
      LexiconFile file(folder.path() / kLexiconFileName);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const textfile::FileError& e) {
      EXPECT_EQ(e.path(), folder.Path(kTrigramFileName)) << c.name;
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.name << ": " << e.reason();
    }
  }
}

// The build tree's copy is found beside the program; elsewhere the installed path is named.
TEST(LexiconFile, IsLookedForBesideTheProgramFirst) {
  const test::TempFolder folder;
  EXPECT_NE(FindLexiconFile(folder.path()).parent_path(), folder.path());
  folder.Write(kLexiconFileName, "x");
  EXPECT_EQ(FindLexiconFile(folder.path()), folder.path() / kLexiconFileName);
}

// A mapped file cut short or rewritten in place is refused, not a bus error: the child that reads
// a page the file lost ends with status 3 and says which file.
TEST(MappedFileTest, AFileCutShortWhileMappedIsRefusedWithItsName) {
  const test::TempFolder folder;
  const std::string path = folder.Write("data.bin", std::string(3 * 4096, 'x'));
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(channel[1], 2);
    const MappedFile file(path);
    if (::truncate(path.c_str(), 0) != 0) ::_exit(10);
    const volatile std::byte* last = file.bytes().data() + file.bytes().size() - 1;
    [[maybe_unused]] const std::byte read = *last;
    ::_exit(11);  // the page was still there
  }
  ::close(channel[1]);
  std::string said;
  char chunk[256];
  for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;) said.append(chunk, n);
  ::close(channel[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(said, std::string(program_invocation_short_name) + ": " + path +
                      ": the file changed on disk while in use; start again\n");
}

}  // namespace
}  // namespace cluewright::solver
