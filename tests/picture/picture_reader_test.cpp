// The reader process on real pictures and on what must not hurt its caller, and the caller on
// reader programs that misbehave.
#include "picture_reader.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "temp_folder.h"

namespace cluewright::picture {
namespace {

using namespace std::chrono_literals;

PictureReader BuiltReader() { return {PICTURE_READER, PICTURE_MODEL, {}, {}}; }

std::string Fixture(const std::string& name) { return std::string(PICTURE_DATA) + "/" + name; }

// Binary mode keeps the picture's bytes as they are on systems that translate line ends. A file
// that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A blank picture of that size, written by the same library the reader decodes with.
std::string Blank(const test::TempFolder& folder, int width, int height) {
  // One bit a pixel keeps even the 20000 x 20000 picture near 50 MB in memory: 2500 bytes a row
  // times 20000 rows. pixCreate clears the bits, and in a one-bit Pix a zero is white.
  Pix* pix = pixCreate(width, height, 1);
  const std::string path = folder / "blank.png";
  pixWrite(path.c_str(), pix, IFF_PNG);
  pixDestroy(&pix);
  return path;
}

// A screenshot is sharp enough to be compared letter for letter, punctuation included. The
// assertions on the status and the hint stop the test before it looks into a reading that is not
// there.
TEST(ReadPicture, ScreenshotGivesTheClueAndHint) {
  const auto result = ReadPicture(BuiltReader(), Fixture("screen.png"));
  ASSERT_EQ(result.status, ReadStatus::kRead) << result.message;
  EXPECT_EQ(result.reading.clue, "VDMMT UF PDKHC DFG CSCMTRFC KHDMHK BREFHUFW HPC VRFHPK.");
  ASSERT_TRUE(result.reading.hint);
  EXPECT_EQ(result.reading.hint->cipher, 'H');
  EXPECT_EQ(result.reading.hint->plain, 'T');
  EXPECT_GT(result.peak_kilobytes, 0);
}

TEST(ReadPicture, PhotoKeepsTheClueAndNotTheHintLine) {
  // Tilted, blurred, in poor light and with capitals 13 pixels high: read at its own size, its
  // hint line was lost and its letters went wrong four times as often. The hint line must not end
  // up in the clue.
  const auto result = ReadPicture(BuiltReader(), Fixture("photo.jpg"));
  ASSERT_EQ(result.status, ReadStatus::kRead) << result.message;
  const auto& clue = result.reading.clue;
  // A hint line that spilled into the clue would bring spaces of its own, so the count catches
  // that as well as words lost, split or run together.
  EXPECT_EQ(std::count(clue.begin(), clue.end(), ' '), 8) << clue;  // nine words, as printed
  // Only the first two and the last three words are fixed. A letter misread in the four between
  // them is tolerated, provided the doubtful flags below admit to it.
  EXPECT_TRUE(clue.starts_with("VDMMT UF ")) << clue;
  EXPECT_TRUE(clue.ends_with(" BREFHUFW HPC VRFHPK.")) << clue;
  ASSERT_TRUE(result.reading.hint);
  EXPECT_EQ(result.reading.hint->cipher, 'H');
  EXPECT_EQ(result.reading.hint->plain, 'T');
  // A letter the photo lost leaves its neighbour marked for the user.
  if (clue != "VDMMT UF PDKHC DFG CSCMTRFC KHDMHK BREFHUFW HPC VRFHPK.") {
    // At least one flag has to be set; which one is left open, since the lost letter can differ.
    EXPECT_NE(std::count(result.reading.doubtful.begin(), result.reading.doubtful.end(), true), 0);
  }
}

TEST(ReadPicture, ThinLetterReadWithItsNeighbourIsInDoubt) {
  // The photo's clue begins "ZI DQT": the engine, sure of itself, reads the I and the Z as one Z,
  // and the solver was then certain of "I YOU CAN...". Read so, that Z must be in doubt.
  const auto result = ReadPicture(BuiltReader(), Fixture("photo_thin_letter.jpg"));
  ASSERT_EQ(result.status, ReadStatus::kRead) << result.message;
  const auto& reading = result.reading;
  ASSERT_TRUE(reading.clue.starts_with("ZI ") || reading.clue.starts_with("Z ")) << reading.clue;
  if (reading.clue.starts_with("Z ")) {
    EXPECT_TRUE(reading.doubtful[0]);
  }
}

// A page tall enough to be read in two halves at once: every line is read once, in its place,
// and none is cut by the halves' seam.
TEST(ReadPicture, PageGivesEveryLineOnce) {
  const auto result = ReadPicture(BuiltReader(), Fixture("page.png"));
  ASSERT_EQ(result.status, ReadStatus::kRead) << result.message;
  const auto& lines = result.reading.lines;
  ASSERT_EQ(lines.size(), 11u);  // heading, date, 4 of clue, 2 of yesterday's answer, 3 of prose
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_GE(lines[i].box.top, lines[i - 1].box.bottom) << lines[i].text;
  }
  EXPECT_EQ(lines.front().text, "CRYPTOQUIP");
  EXPECT_EQ(lines.back().text, "FAR, CRUISING FOR BURGERS IN DADDY'S NEW CAR.");
  EXPECT_EQ(result.reading.clue,
            "OVTD KDVKFD TWBWQD GR IUD GVVY, DNDB IUVCQU IUDR MVB'I YBVZ ZUV ZXVID IUD GVVY VX "
            "DNDB ZUWI GVVY.");
  ASSERT_TRUE(result.reading.hint);
  EXPECT_EQ(result.reading.hint->cipher, 'T');
}

// One bad input and the answer expected for it. The makers in the table capture nothing, which is
// what lets the lambdas turn into plain function pointers.
struct BadInput {
  // Becomes the end of the test's name, so it has to be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  ReadStatus status;
  // A part of the message, not the whole: "too large (20000 x 20000" leaves open what follows the
  // size.
  const char* message;
  // Puts the input into the given folder, or just names a path there, and returns the path to
  // read.
  std::string (*make)(const test::TempFolder&);
};

class BadPicture : public testing::TestWithParam<BadInput> {};

TEST_P(BadPicture, IsRefusedWithAClearMessage) {
  // Declared first so that the folder still exists while the reader works on the file in it.
  const test::TempFolder folder;
  const std::string file = GetParam().make(folder);
  const auto start = std::chrono::steady_clock::now();
  const auto result = ReadPicture(BuiltReader(), file);
  // This bound is what catches a reader that blocks on a pipe or grinds through a huge picture.
  // The steady clock does not jump when the system time is set.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(result.status, GetParam().status);
  EXPECT_TRUE(result.reading.clue.empty());
  EXPECT_NE(result.message.find(file), std::string::npos) << result.message;
  EXPECT_NE(result.message.find(GetParam().message), std::string::npos) << result.message;
}

// A blank picture can be read and merely holds no text, so its status differs from that of input
// that cannot be taken as a picture at all.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPicture,
    testing::Values(BadInput{"NoText", ReadStatus::kNoText, "no clue text",
                             [](const test::TempFolder& f) { return Blank(f, 400, 200); }},
                    BadInput{"TooSmallForALetter", ReadStatus::kNoText, "no clue text",
                             [](const test::TempFolder& f) { return Blank(f, 6, 400); }},
                    BadInput{"WiderThanTheReaderTakes", ReadStatus::kUnreadable,
                             "too large (1000001 x 2",
                             [](const test::TempFolder& f) {
                               // A PNG header alone, 1000001 x 2: no writer makes one so wide.
                               static const char kHeader[] =
                                   "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x0f\x42\x41\0\0\0\x02"
                                   "\x01\0\0\0\0\xd3\xf0\xb3\x75\0\0\0\0IEND\xae\x42\x60\x82";
                               // The length is passed because the header holds zero bytes, at
                               // which a plain C string would end. The subtraction drops the zero
                               // that closes the literal.
                               return f.Write("wide.png", std::string(kHeader, sizeof kHeader - 1));
                             }},
                    BadInput{"Huge", ReadStatus::kUnreadable, "too large (20000 x 20000",
                             [](const test::TempFolder& f) { return Blank(f, 20000, 20000); }},
                    BadInput{"TruncatedPng", ReadStatus::kUnreadable, "not a picture",
                             [](const test::TempFolder& f) {
                               // Cuts off the last third, so the file begins as a real PNG and
                               // ends too soon: of 3000 bytes, 2000 stay.
                               const auto bytes = Bytes(Fixture("screen.png"));
                               return f.Write("cut.png", bytes.substr(0, bytes.size() * 2 / 3));
                             }},
                    BadInput{"TruncatedJpeg", ReadStatus::kUnreadable, "not a picture",
                             [](const test::TempFolder& f) {
                               return f.Write("cut.jpg",
                                              Bytes(Fixture("photo.jpg")).substr(0, 600));
                             }},
                    BadInput{"NotAPicture", ReadStatus::kUnreadable, "not a picture",
                             [](const test::TempFolder& f) {
                               // The name ends in .png but the bytes are text, so the answer has
                               // to come from the content.
                               return f.Write("clue.png", "VDMMT UF PDKHC DFG\n");
                             }},
                    BadInput{"Fifo", ReadStatus::kUnreadable, "not an ordinary file",
                             [](const test::TempFolder& f) {
                               // This only builds the path; mkfifo creates the pipe. A plain open
                               // for reading waits until a writer comes, and none does here.
                               const std::string path = f / "fifo";
                               ::mkfifo(path.c_str(), 0600);
                               return path;
                             }},
                    BadInput{"Folder", ReadStatus::kUnreadable, "not an ordinary file",
                             [](const test::TempFolder& f) { return f.MakeFolder("pictures"); }},
                    BadInput{"Missing", ReadStatus::kUnreadable, "No such file",
                             [](const test::TempFolder& f) { return f / "none.png"; }}),
    [](const auto& row) { return std::string(row.param.name); });

// Reader programs that crash, hang, babble or lie: the caller reports a failure and goes on.
struct Misbehaviour {
  const char* name;
  // The body of a shell script; the test puts the interpreter line before it.
  const char* script;
  const char* message;
};

class MisbehavingReader : public testing::TestWithParam<Misbehaviour> {};

TEST_P(MisbehavingReader, EndsInAFailureNotInTheCaller) {
  const test::TempFolder folder;
  PictureReader reader = BuiltReader();
  // Without the executable mode the script would fail to start and never reach the fault it is
  // meant to show.
  reader.program = folder.Write("reader", std::string("#!/bin/sh\n") + GetParam().script, 0755);
  // Far below the 30 seconds the scripts sleep, with room left under the 5 seconds allowed below
  // for ending the program.
  reader.limits.wall_clock = 1500ms;
  reader.limits.output_bytes = 1 << 16;
  const auto start = std::chrono::steady_clock::now();
  const auto result = ReadPicture(reader, Fixture("screen.png"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(result.status, ReadStatus::kFailed);
  EXPECT_NE(result.message.find(GetParam().message), std::string::npos) << result.message;
}

// With exec, sleep or yes takes the place of the shell, so ending the reader's process ends it too
// and leaves no child behind. HangsAfterAnswering prints an end line and still fails: an answer
// does not count until the program has exited in time.
INSTANTIATE_TEST_SUITE_P(
    Table, MisbehavingReader,
    testing::Values(Misbehaviour{"Hangs", "exec sleep 30\n", "too long"},
                    Misbehaviour{"HangsAfterAnswering",
                                 "printf 'CWPICTURE1\\nsize 1 1\\nend\\n'; exec sleep 30\n",
                                 "too long"},
                    Misbehaviour{"Crashes", "kill -SEGV $$\n", "failed on it"},
                    Misbehaviour{"RunsOutOfProcessorTime", "kill -XCPU $$\n", "too long"},
                    Misbehaviour{"ExitsWithFailure", "exit 4\n", "failed on it"},
                    Misbehaviour{"Babbles", "exec yes CWPICTURE1\n", "makes no sense"},
                    Misbehaviour{"BreaksTheProtocol", "echo hello\n", "makes no sense"}),
    [](const auto& row) { return std::string(row.param.name); });

// A model file that is missing, empty, no ordinary file or damaged is named as the fault, not the
// picture, and never holds the reader up.
struct ModelCase {
  const char* name;
  const char* file;
  // Gets the path of a copy that is already in place, and removes, overwrites or replaces it.
  void (*spoil)(const std::string& path);
};

class SpoiltModel : public testing::TestWithParam<ModelCase> {};

TEST_P(SpoiltModel, IsNamedAsTheFault) {
  const test::TempFolder folder;
  const std::string models = folder.MakeFolder("tessdata");
  // Both models are copied so that just the file named by the case is at fault and the originals
  // stay untouched.
  for (const char* name : {"latin.traineddata", "english.traineddata"}) {
    std::filesystem::copy_file(std::string(PICTURE_MODEL) + "/" + name, models + "/" + name);
  }
  const std::string spoilt = models + "/" + GetParam().file;
  GetParam().spoil(spoilt);
  PictureReader reader = BuiltReader();
  reader.model_folder = models;
  const auto start = std::chrono::steady_clock::now();
  const auto result = ReadPicture(reader, Fixture("photo.jpg"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(result.status, ReadStatus::kFailed);
  // The path has to open the message. In the WordModelAFifo case this shows that the english file
  // is blamed and not the sound latin one beside it.
  EXPECT_TRUE(result.message.starts_with(spoilt + ": the model for reading pictures"))
      << result.message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpoiltModel,
    testing::Values(ModelCase{"Missing", "latin.traineddata",
                              [](const std::string& p) { std::filesystem::remove(p); }},
                    ModelCase{
                        "Empty", "latin.traineddata",
                        [](const std::string& p) { std::ofstream(p, std::ios::trunc).flush(); }},
                    ModelCase{"Damaged", "latin.traineddata",
                              [](const std::string& p) {
                                // The file exists and is not empty, so its content has to give it
                                // away.
                                std::ofstream(p, std::ios::trunc) << std::string(5000, 'x');
                              }},
                    ModelCase{"WordModelAFifo", "english.traineddata",
                              [](const std::string& p) {
                                // mkfifo fails on a path that already exists, so the copy has to
                                // go first.
                                std::filesystem::remove(p);
                                ::mkfifo(p.c_str(), 0600);
                              }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReadPicture, MissingReaderProgramIsReported) {
  PictureReader reader = BuiltReader();
  // Nothing exists at this path, so the failure comes at the start of the program and needs other
  // words than a reader that ran and crashed.
  reader.program = "/nonexistent/cluewright-picture-reader";
  const auto result = ReadPicture(reader, Fixture("screen.png"));
  EXPECT_EQ(result.status, ReadStatus::kFailed);
  EXPECT_NE(result.message.find("could not be started"), std::string::npos);
}

}  // namespace
}  // namespace cluewright::picture
