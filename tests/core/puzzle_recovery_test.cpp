// The recovery copy on disk: what it keeps, which copies count as left by a window that is gone,
// and copies that cannot be read.
#include "puzzle_recovery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <utime.h>

#include <filesystem>
#include <string>

#include "file_error.h"
#include "temp_folder.h"

namespace cluewright {
namespace {

using test::TempFolder;

PuzzleSnapshot SomePuzzle() {
  PuzzleSnapshot puzzle;
  puzzle.clue = u"ABC\nD\u00e9F";
  puzzle.letters[0] = u"t";
  puzzle.letters[25] = u"q";  // Z is not in the clue: a box left from a Load
  return puzzle;
}

void SetWritten(const std::string& path, time_t seconds) {
  const utimbuf times{seconds, seconds};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

TEST(RecoveryCopyTest, KeepsThePuzzleWholeInAFolderItMakes) {
  TempFolder folder;
  const std::string path = NewRecoveryPath(folder / "state/cluewright");
  WriteRecoveryCopy(path, SomePuzzle());
  EXPECT_EQ(ReadRecoveryCopy(path), SomePuzzle());
  struct stat info {};
  ASSERT_EQ(::stat((folder / "state").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ReleaseRecoveryPath(path);
}

// Copies held by a window of this process are no one's to take; a released one, and one of a
// process that has ended, are, newest first. Other files are not copies.
TEST(RecoveryCopyTest, OnlyCopiesOfWindowsGoneAreLeftNewestFirst) {
  TempFolder folder;
  const std::string held = NewRecoveryPath(folder.Path());
  const std::string released = NewRecoveryPath(folder.Path());
  WriteRecoveryCopy(held, SomePuzzle());
  WriteRecoveryCopy(released, SomePuzzle());
  ReleaseRecoveryPath(released);
  // No process has id 2^22 + 1 on Linux, whose ids stop at 2^22.
  const std::string ended = folder / "recovery-4194305-00ff.sav";
  WriteRecoveryCopy(ended, SomePuzzle());
  folder.Write("recovery-notanumber-1.sav", "");
  folder.Write("Cluewright.sav", "");
  SetWritten(released, 1000);
  SetWritten(ended, 2000);

  const std::vector<RecoveryCopy> left = LeftRecoveryCopies(folder.Path());
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].path, ended);
  EXPECT_EQ(left[0].written, 2000);
  EXPECT_EQ(left[1].path, released);
  EXPECT_TRUE(LeftRecoveryCopies(folder / "missing").empty());
  ReleaseRecoveryPath(held);
  EXPECT_TRUE(RemoveRecoveryCopy(ended));
  EXPECT_TRUE(RemoveRecoveryCopy(ended));  // gone already
}

TEST(RecoveryCopyTest, ACopyThatIsNoRegularFileOrTooLargeIsRefused) {
  TempFolder folder;
  const std::string fifo = folder / "recovery-4194305-1.sav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string directory = folder / "recovery-4194305-2.sav";
  std::filesystem::create_directory(directory);
  const std::string huge = folder.Write("recovery-4194305-3.sav", std::string(5 << 20, 'A'));
  for (const std::string& path : {fifo, directory, huge}) {
    EXPECT_THROW(ReadRecoveryCopy(path), textfile::FileError) << path;
  }
  EXPECT_EQ(LeftRecoveryCopies(folder.Path()).size(), 3u);
}

TEST(RecoveryCopyTest, AFolderThatCannotBeMadeIsAFileError) {
  TempFolder folder;
  folder.Write("file", "");
  try {
    WriteRecoveryCopy(folder / "file/recovery-1-1.sav", SomePuzzle());
    FAIL() << "written below a file";
  } catch (const textfile::FileError& error) {
    EXPECT_NE(error.path().find("file"), std::string::npos);
    EXPECT_FALSE(error.reason().empty());
  }
}

}  // namespace
}  // namespace cluewright
