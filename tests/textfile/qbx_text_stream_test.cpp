/*
 * Runs QBXTextStream against real files in a temporary folder and compares the results byte for
 * byte. A stream takes one of 255 slots when constructed, OpenTextFile binds it to a file for
 * reading or writing, ReadLine and WriteLine convert between single-byte text and UTF-16, and
 * CloseFile or destruction completes the file and gives the slot back. Tests of one direction
 * prepare or inspect the raw bytes themselves, so a fault in reading cannot hide one in writing.
 * Slots are counted across objects, so a stream that outlives its test would upset the slot test
 * at the end.
 */
#include "qbx_text_stream.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "file_bytes.h"
#include "file_error.h"
#include "temp_folder.h"

namespace cluewright::textfile {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;

constexpr std::int32_t kRead = kOpenForReading;
constexpr std::int32_t kWrite = kOpenForWriting;
constexpr std::int32_t kOtherMode = 2;  // neither mode named: it writes too

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// GoogleTest builds a new fixture for every test and every parameter row, so each starts with an
// empty folder and fixed names such as "out.txt" cannot clash.
class StreamTest : public ::testing::Test {
 protected:
  TempFolder dir_;
};

// The bytes field is the whole expected file, line ends included, not just the converted text.
struct WriteCase {
  const char* name;
  std::vector<std::u16string> lines;
  std::string bytes;
};

class WriteLineTest : public StreamTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteLineTest, WritesCodePageBytesEachFollowedByCrLf) {
  const std::string path = dir_ / "out.txt";
  QBXTextStream stream;
  ASSERT_TRUE(stream.OpenTextFile(path, kWrite, -1));
  for (const auto& line : GetParam().lines) EXPECT_TRUE(stream.WriteLine(line));
  // Text may sit in the stream's buffer until here, so the file is compared only after closing.
  EXPECT_TRUE(stream.CloseFile());
  EXPECT_EQ(ReadBytes(path), GetParam().bytes);
}

// The expected bytes follow Windows-1252: U+20AC becomes 80 and U+0178 becomes 9F, while U+00E9
// and U+00FF keep their own values. A line break inside the text gets no translation, so u"c\rd"
// comes out as one written line but would read back as two.
INSTANTIATE_TEST_SUITE_P(
    Lines, WriteLineTest,
    ::testing::Values(
        WriteCase{"NoLines", {}, ""}, WriteCase{"EmptyText", {u""}, "\r\n"},
        WriteCase{"TwoLetters", {u"ab"}, "\x61\x62\x0D\x0A"},
        WriteCase{"CodePageBytes", {u"\u00e9\u20ac\u0178\u00ff"}, "\xE9\x80\x9F\xFF\r\n"},
        // U+1F600 takes two UTF-16 units but is one character: one "?".
        WriteCase{"UnrepresentableBecomesQuestionMark", {u"a\u0416b\U0001F600"}, "a?b?\r\n"},
        WriteCase{"LineBreaksWrittenAsTheyStand",
                  {u"a\nb", u"c\rd", u"e\r\nf"},
                  "a\nb\r\nc\rd\r\ne\r\nf\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

struct OpenCase {
  const char* name;
  std::int32_t mode;
  std::int32_t format;
};

class WriteModeTest : public StreamTest, public ::testing::WithParamInterface<OpenCase> {};

// Also shows that release alone completes the file.
TEST_P(WriteModeTest, ReplacesAnExistingFileWhole) {
  const std::string path = dir_ / "out.txt";
  // The old content is 1300 bytes and the new one 6, so a file opened without truncation would
  // show a long tail of old lines.
  WriteBytes(path, Repeat("an old line\r\n", 100));
  {
    QBXTextStream stream;
    ASSERT_TRUE(stream.OpenTextFile(path, GetParam().mode, GetParam().format));
    stream.WriteLine(u"x");
    stream.WriteLine(u"y");
  }
  EXPECT_EQ(ReadBytes(path), "x\r\ny\r\n");
}

// Any mode other than the reading one writes, 0 included, and the three format values make no
// difference to the bytes.
INSTANTIATE_TEST_SUITE_P(AnyModeButOne, WriteModeTest,
                         ::testing::Values(OpenCase{"ModeForWriting", kWrite, -1},
                                           OpenCase{"Mode0", 0, -1},
                                           OpenCase{"AnotherMode", kOtherMode, -1},
                                           OpenCase{"FormatZero", kWrite, 0},
                                           OpenCase{"FormatMinus2", kWrite, -2}),
                         [](const auto& row) { return std::string(row.param.name); });

// An empty text alone is ambiguous: it is either an empty line or the end of the file. The flag,
// taken right after the read, tells the two apart.
struct Read {
  std::u16string text;
  bool at_end;
};

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<Read> reads;
};

class ReadLineTest : public StreamTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLineTest, SplitsAtCrLfOrLoneCrAndFlagsTheEndOnlyAfterTheLastLine) {
  const std::string path = dir_ / "in.txt";
  WriteBytes(path, GetParam().bytes);
  QBXTextStream stream;
  // Raised beforehand so that the check after opening proves that OpenTextFile lowers it, even for
  // an empty file.
  stream.AtEndOfStream(true);
  ASSERT_TRUE(stream.OpenTextFile(path, kRead, -1));
  EXPECT_FALSE(stream.AtEndOfStream());
  for (std::size_t i = 0; i < GetParam().reads.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i + 1));
    EXPECT_EQ(stream.ReadLine(), GetParam().reads[i].text);
    EXPECT_EQ(stream.AtEndOfStream(), GetParam().reads[i].at_end);
  }
}

// For "x\r\ny" the reads give "x" and "y" with the flag down, and a third gives "" with the flag
// up. In "a\r\r\nb" the first CR ends "a" and the CR LF after it ends an empty line. In "a\n\rb"
// the LF stays in the text and the CR ends the line.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadLineTest,
    ::testing::Values(
        ReadCase{"EmptyFile", "", {{u"", true}, {u"", true}}},
        ReadCase{
            "TwoLines", "x\r\ny\r\n", {{u"x", false}, {u"y", false}, {u"", true}, {u"", true}}},
        ReadCase{"LastLineWithoutEnd", "x\r\ny", {{u"x", false}, {u"y", false}, {u"", true}}},
        ReadCase{"EmptyLines", "\r\n\r\n", {{u"", false}, {u"", false}, {u"", true}}},
        ReadCase{"LoneCrEndsLine", "a\rb\r\n", {{u"a", false}, {u"b", false}, {u"", true}}},
        ReadCase{
            "LoneLfBelongsToText", "a\nb\r\nc", {{u"a\nb", false}, {u"c", false}, {u"", true}}},
        ReadCase{"CrLastByte", "a\r", {{u"a", false}, {u"", true}}},
        ReadCase{"CrThenCrLf", "a\r\r\nb", {{u"a", false}, {u"", false}, {u"b", false}}},
        ReadCase{"LfThenCr", "a\n\rb", {{u"a\n", false}, {u"b", false}, {u"", true}}},
        ReadCase{"CodePageBytes", "\xE9\x80\x81\x9F\r\n", {{u"\u00e9\u20ac\u0081\u0178", false}}}),
    [](const auto& row) { return std::string(row.param.name); });

// A line end may straddle the reader's buffer, wherever that boundary lies.
TEST_F(StreamTest, LineEndsAcrossEveryLikelyBufferBoundary) {
  const std::string path = dir_ / "in.txt";
  for (int power = 9; power <= 17; ++power) {
    for (int delta = -2; delta <= 1; ++delta) {
      for (const char* end : {"\r\n", "\r"}) {
        // The lengths run from two below to one above each power of two from 512 to 131072. With a
        // 512-byte buffer, 511 letters put the CR in the last byte and the LF at the start of the
        // next fill. The negative delta wraps in unsigned arithmetic and still gives the right
        // sum.
        const std::size_t length = (std::size_t{1} << power) + delta;
        // For the lone "\r" the index 1 reaches the terminating zero, so this stays inside the
        // literal.
        SCOPED_TRACE(std::to_string(length) + (end[1] ? " CR LF" : " CR"));
        WriteBytes(path, std::string(length, 'a') + end + "z");
        QBXTextStream stream;
        stream.OpenTextFile(path, kRead, -1);
        EXPECT_EQ(stream.ReadLine(), std::u16string(length, u'a'));
        // A reader that forgot the CR at the boundary would return "\nz" here, since a lone LF
        // counts as text.
        EXPECT_EQ(stream.ReadLine(), u"z");
        EXPECT_FALSE(stream.AtEndOfStream());
        EXPECT_EQ(stream.ReadLine(), u"");
        EXPECT_TRUE(stream.AtEndOfStream());
      }
    }
  }
}

TEST_F(StreamTest, ManyLinesSurviveWriteAndRead) {
  const std::string path = dir_ / "round.txt";
  // The fixed seed produces the same lines on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // CR is left out on purpose of the round trip, as it would split a line when read back. LF stays
  // in, so a line may begin or end with one right beside the CR LF written around it.
  const std::u16string alphabet = u"aZ \n\u00e9\u20ac,";
  std::vector<std::u16string> lines(5000);
  for (auto& line : lines) {
    line.resize(random() % 120);
    for (auto& c : line) c = alphabet[random() % alphabet.size()];
  }
  {
    QBXTextStream stream;
    stream.OpenTextFile(path, kWrite, -1);
    for (const auto& line : lines) stream.WriteLine(line);
  }
  QBXTextStream stream;
  stream.OpenTextFile(path, kRead, -1);
  // Stops at the first mismatch, because one wrong split would shift every later line.
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(stream.ReadLine(), lines[i]) << i;
  EXPECT_FALSE(stream.AtEndOfStream());
  EXPECT_EQ(stream.ReadLine(), u"");
  EXPECT_TRUE(stream.AtEndOfStream());
}

// An empty path is answered with false, not an exception, and the name and end flag keep their
// earlier values. A path that fails to open behaves differently on both points, as OpenFailureTest
// shows.
TEST_F(StreamTest, EmptyPathIsRefusedAndChangesNothing) {
  QBXTextStream stream;
  stream.FileName("earlier");
  stream.AtEndOfStream(true);
  EXPECT_FALSE(stream.OpenTextFile("", kRead, -1));
  EXPECT_FALSE(stream.OpenTextFile("", kWrite, -1));
  EXPECT_EQ(stream.FileName(), "earlier");
  EXPECT_TRUE(stream.AtEndOfStream());
  EXPECT_THROW(stream.ReadLine(), FileError);  // still New: nothing was opened
}

// After CloseFile the stream answers mildly: a second close and a write return false, and a read
// returns "" with the end flag up. Opening is the exception and throws, because the slot cannot be
// taken again by the same object.
TEST_F(StreamTest, CloseFileGivesUpTheSlotForGood) {
  const std::string path = dir_ / "out.txt";
  QBXTextStream stream;
  stream.OpenTextFile(path, kWrite, -1);
  stream.WriteLine(u"a");
  EXPECT_TRUE(stream.CloseFile());
  EXPECT_FALSE(stream.CloseFile());
  EXPECT_FALSE(stream.WriteLine(u"b"));
  EXPECT_EQ(stream.ReadLine(), u"");
  EXPECT_TRUE(stream.AtEndOfStream());
  EXPECT_EQ(ReadBytes(path), "a\r\n");
  EXPECT_THROW(stream.OpenTextFile(path, kRead, -1), FileError);

  // A stream that was never opened holds its slot from construction, so its first close still
  // succeeds.
  QBXTextStream fresh;
  EXPECT_TRUE(fresh.CloseFile());
}

// A slot that is held but in the wrong state throws, unlike a closed one, which returns false or
// "". The states tried are new, open for reading and open for writing.
TEST_F(StreamTest, CallsOnTheWrongStateAreFileErrors) {
  const std::string path = dir_ / "f.txt";
  WriteBytes(path, "x\r\n");
  QBXTextStream fresh;
  EXPECT_THROW(fresh.WriteLine(u"a"), FileError);

  QBXTextStream reading;
  reading.OpenTextFile(path, kRead, -1);
  EXPECT_THROW(reading.WriteLine(u"a"), FileError);
  EXPECT_THROW(reading.OpenTextFile(path, kRead, -1), FileError);
  EXPECT_EQ(reading.ReadLine(), u"x");  // the open file is untouched by the refusals

  QBXTextStream writing;
  writing.OpenTextFile(dir_ / "g.txt", kWrite, -1);
  EXPECT_THROW(writing.ReadLine(), FileError);
}

TEST_F(StreamTest, FileTooBigAbove32768Bytes) {
  // The bound is inclusive: 32768 bytes still pass and one more is too big.
  for (const auto& [size, too_big] : {std::pair{32768, false}, std::pair{32769, true}}) {
    const std::string path = dir_ / std::to_string(size);
    WriteBytes(path, std::string(size, 'x'));
    QBXTextStream stream;
    // Setting the name is enough, since FileTooBig measures the named file and needs no open one.
    stream.FileName(path);
    EXPECT_EQ(stream.FileTooBig(), too_big) << size;
  }
  QBXTextStream stream;
  stream.FileName(dir_ / "missing");
  EXPECT_THROW(stream.FileTooBig(), FileError);
}

TEST_F(StreamTest, FileNameSetterRenamesNothingAndTheOpenFileGoesOn) {
  const std::string small = dir_ / "small.txt";
  const std::string big = dir_ / "big.txt";
  WriteBytes(small, "one\r\ntwo\r\n");
  WriteBytes(big, std::string(40000, 'x'));
  QBXTextStream stream;
  stream.OpenTextFile(small, kRead, -1);
  EXPECT_FALSE(stream.FileTooBig());
  EXPECT_EQ(stream.ReadLine(), u"one");
  // From here the name and the open file differ: FileTooBig goes by the new name and finds 40000
  // bytes, while ReadLine goes on in the small file.
  stream.FileName(big);
  EXPECT_EQ(stream.FileName(), big);
  EXPECT_TRUE(stream.FileTooBig());
  EXPECT_EQ(stream.ReadLine(), u"two");
  EXPECT_TRUE(fs::exists(small));
}

struct OpenFailureCase {
  const char* name;
  const char* path;  // absolute, or inside the scratch folder, which holds a folder "sub" and a
                     // FIFO "fifo" that no one writes to
  std::int32_t mode;
  std::string reason;
};

class OpenFailureTest : public StreamTest, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailureTest, ThrowsThePathAndSystemReasonAndKeepsTheFields) {
  fs::create_directory(dir_.path() / "sub");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const std::string path =
      GetParam().path[0] == '/' ? std::string(GetParam().path) : dir_ / GetParam().path;
  QBXTextStream stream;
  // Raised first, so that the later check shows a failed open lowers it all the same.
  stream.AtEndOfStream(true);
  try {
    stream.OpenTextFile(path, GetParam().mode, -1);
    // FAIL returns from the test body, so the checks below run only after a FileError was caught.
    FAIL() << "no FileError";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.reason(), GetParam().reason);
  }
  EXPECT_EQ(stream.FileName(), path);
  EXPECT_FALSE(stream.AtEndOfStream());
  EXPECT_THROW(stream.ReadLine(), FileError);  // nothing was left open
  EXPECT_TRUE(stream.CloseFile());             // the slot is still held
}

// A FIFO or a device would hold the reader for good, or feed it without end.
INSTANTIATE_TEST_SUITE_P(
    Paths, OpenFailureTest,
    ::testing::Values(
        OpenFailureCase{"MissingFileForReading", "missing", kRead, std::strerror(ENOENT)},
        OpenFailureCase{"MissingFolderForWriting", "none/f.txt", kWrite, std::strerror(ENOENT)},
        OpenFailureCase{"FolderForReading", "sub", kRead, std::strerror(EISDIR)},
        OpenFailureCase{"FolderForWriting", "sub", kWrite, std::strerror(EISDIR)},
        OpenFailureCase{"FifoForReading", "fifo", kRead, "Not a regular file"},
        OpenFailureCase{"DeviceForReading", "/dev/zero", kRead, "Not a regular file"}),
    [](const auto& row) { return std::string(row.param.name); });

// The limit holds before the first byte is read, and for a file that grows while it is read.
TEST_F(StreamTest, ReadLimitRefusesALongerFileWhole) {
  const std::string path = dir_ / "in.txt";
  constexpr std::size_t kLimit = 100000;  // more than one buffer
  // 16666 lines of 6 bytes make 99996, and four "z" fill the file to exactly 100000 bytes, which
  // the limit still allows.
  WriteBytes(path, Repeat("abcd\r\n", kLimit / 6) + std::string(kLimit % 6, 'z'));
  {
    QBXTextStream stream;
    // The limit is set before opening, because OpenTextFile itself refuses a file that is already
    // too long.
    stream.ReadLimit(kLimit);
    ASSERT_TRUE(stream.OpenTextFile(path, kRead, -1));
    for (std::size_t i = 0; i < kLimit / 6; ++i) ASSERT_EQ(stream.ReadLine(), u"abcd") << i;
    EXPECT_EQ(stream.ReadLine(), u"zzzz");
  }
  WriteBytes(path, std::string(kLimit + 1, 'x'));
  QBXTextStream stream;
  stream.ReadLimit(kLimit);
  try {
    stream.OpenTextFile(path, kRead, -1);
    FAIL() << "no FileError";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.reason(), "File too large (more than 100000 bytes)");
  }

  WriteBytes(path, "first\r\n");
  QBXTextStream growing;
  growing.ReadLimit(kLimit);
  ASSERT_TRUE(growing.OpenTextFile(path, kRead, -1));
  EXPECT_EQ(growing.ReadLine(), u"first");
  // The file had 7 bytes when opened and now has 100007, so only a check made during reading can
  // notice. The temporary ofstream closes at the end of the statement, which puts the bytes in the
  // file before the next read.
  std::ofstream(path, std::ios::binary | std::ios::app) << std::string(kLimit, 'y');
  EXPECT_THROW(growing.ReadLine(), FileError);
}

struct WriteFailureCase {
  const char* name;
  rlim_t file_size_limit;
  int lines;  // of 1000 characters each
};

class WriteFailureTest : public StreamTest,
                         public ::testing::WithParamInterface<WriteFailureCase> {};

// Whether the failing write comes from WriteLine or from the final flush in CloseFile, it
// reaches the caller.
TEST_P(WriteFailureTest, AWriteThatFailsHalfWayThrows) {
  const std::string path = dir_ / "out.txt";
  // GoogleTest failures recorded in the child would be lost with it, so each finding is returned
  // as text and judged in the parent.
  const auto report = RunInChild([&]() -> std::string {
    const rlimit limit{GetParam().file_size_limit, GetParam().file_size_limit};
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
    // with EFBIG instead and the stream can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
    QBXTextStream stream;
    try {
      stream.OpenTextFile(path, kWrite, -1);
      for (int i = 0; i < GetParam().lines; ++i) stream.WriteLine(std::u16string(1000, u'q'));
      stream.CloseFile();
    } catch (const FileError& e) {
      if (e.path() != path) return "path " + e.path();
      if (e.reason() != std::strerror(EFBIG)) return "reason " + e.reason();
      try {
        stream.CloseFile();  // may report the unwritten rest once more
      } catch (const FileError&) {
      }
      // Whatever the close above did, this one must return false, which shows that the failure did
      // not leave the slot taken.
      return stream.CloseFile() ? "the slot was still held after the failure" : "";
    }
    return "no FileError";
  });
  EXPECT_EQ(report, "");
  // The file is filled right up to the limit, so bytes that still fitted were written before the
  // error was raised.
  EXPECT_EQ(fs::file_size(path), GetParam().file_size_limit);
}

// A line takes 1002 bytes with its CR LF. In the first row 200 lines make 200400 bytes against a
// limit of 100000; in the second a single line exceeds a limit of 10.
INSTANTIATE_TEST_SUITE_P(FileSizeLimit, WriteFailureTest,
                         ::testing::Values(WriteFailureCase{"InWriteLine", 100000, 200},
                                           WriteFailureCase{"InCloseFile", 10, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(StreamTest, SlotsRunOutAt255AndCloseFileOrReleaseGivesOneBack) {
  std::vector<std::unique_ptr<QBXTextStream>> streams;
  for (int i = 0; i < 255; ++i) streams.push_back(std::make_unique<QBXTextStream>());
  // The refused construction must not use up a slot itself, or the counts below would not come
  // out.
  EXPECT_THROW(QBXTextStream(), FileError);
  // Closing frees the slot while the object lives on, so the vector then holds 256 streams for 255
  // slots.
  streams[100]->CloseFile();
  EXPECT_NO_THROW(streams.push_back(std::make_unique<QBXTextStream>()));
  EXPECT_THROW(QBXTextStream(), FileError);
  // Destroys the newest stream without closing it, so here the slot comes back through release
  // alone.
  streams.pop_back();
  EXPECT_NO_THROW(streams.push_back(std::make_unique<QBXTextStream>()));
  EXPECT_THROW(QBXTextStream(), FileError);
}

}  // namespace
}  // namespace cluewright::textfile
