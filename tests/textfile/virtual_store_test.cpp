/*
 * Checks the per-user store through QBXTextStream, from opening a path to the bytes on disk, after
 * testing how VirtualStoreRoot picks the store's folder from the environment. The folder tests set
 * up a scene in the parent, then open, write and read in a child that runs without root rights and
 * may change its own environment. The child reports in words, with an empty report for success,
 * and the parent afterwards inspects the files left behind. A "skip:" report is handled first,
 * since it says nothing about the store.
 */
#include "virtual_store.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "file_error.h"
#include "qbx_text_stream.h"
#include "store_scene.h"
#include "test_files.h"

namespace cluewright::textfile {
namespace {

namespace fs = std::filesystem;
using testing::FolderOpenToOthers;
using testing::ReadBytes;
using testing::Snapshot;
using testing::StoreScene;
using testing::WriteBytes;

constexpr std::int32_t kRead = 1;
// Opening with this mode starts the file afresh: a later test plants "old" in the copy, writes
// "new" and expects "new" as the first line.
constexpr std::int32_t kWrite = 8;

struct RootCase {
  const char* name;
  const char* xdg_data_home;  // nullptr: unset
  const char* home;           // nullptr: unset
  std::string root;           // "~" stands for the account's home folder
};

class VirtualStoreRootTest : public ::testing::TestWithParam<RootCase> {};

TEST_P(VirtualStoreRootTest, FollowsXdgDataHomeElseHome) {
  std::string expected = GetParam().root;
  // The account's home differs between machines, so these rows get it at run time, from the user
  // running the tests.
  if (expected.starts_with('~')) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    expected.replace(0, 1, account->pw_dir);
  }
  EXPECT_EQ(VirtualStoreRoot(GetParam().xdg_data_home, GetParam().home), expected);
}

// Relative or empty values are passed over, first XDG's, then HOME's, until the account's home is
// left. A slash at the end adds no second one: "/h/" gives /h/.local/share and "/" gives
// /.local/share.
INSTANTIATE_TEST_SUITE_P(
    Environments, VirtualStoreRootTest,
    ::testing::Values(
        RootCase{"XdgDataHome", "/x/data", "/h", "/x/data/Cluewright/VirtualStore"},
        RootCase{"XdgTrailingSlashes", "/x/data//", "/h", "/x/data/Cluewright/VirtualStore"},
        RootCase{"XdgUnset", nullptr, "/h", "/h/.local/share/Cluewright/VirtualStore"},
        RootCase{"XdgEmpty", "", "/h/", "/h/.local/share/Cluewright/VirtualStore"},
        RootCase{"XdgRelativeIsIgnored", "data", "/h", "/h/.local/share/Cluewright/VirtualStore"},
        RootCase{"HomeIsTheRootFolder", nullptr, "/", "/.local/share/Cluewright/VirtualStore"},
        RootCase{"HomeUnsetUsesTheAccount", nullptr, nullptr,
                 "~/.local/share/Cluewright/VirtualStore"},
        RootCase{"HomeRelativeUsesTheAccount", "", "h", "~/.local/share/Cluewright/VirtualStore"}),
    [](const auto& row) { return std::string(row.param.name); });

// The folder of an installed program: read-only, holding a big file from the installation.
class LockedFolderTest : public ::testing::Test {
 protected:
  // The size tells the two files apart: FileTooBig is expected to be true for these 40000 bytes
  // and false for the few bytes the tests write to the copy. The file must exist before the folder
  // is locked.
  void SetUp() override {
    WriteBytes(scene_ / "Cluewright.sav", std::string(40000, 'x'));
    scene_.LockProgramFolder();
  }

  StoreScene scene_;
  const std::string path_ = scene_ / "Cluewright.sav";
};

struct StoreWriteCase {
  const char* name;
  const char* xdg_override;  // nullptr keeps XDG_DATA_HOME; "" unsets it; else its new value
  bool relative_path;        // opened as a bare name from inside the program folder
  const char* data_home;     // below the user's home
};

class StoreWriteTest : public LockedFolderTest,
                       public ::testing::WithParamInterface<StoreWriteCase> {};

TEST_P(StoreWriteTest, WriteGoesToTheStoreAndReadsAndSizesSeeThatCopy) {
  const auto program_before = Snapshot(scene_.program());
  const auto report = scene_.RunAsUser([&]() -> std::string {
    if (const char* value = GetParam().xdg_override) {
      // Both calls return 0 on success, so a true condition means failure. RunAsUser has already
      // set the variable, hence the need to unset it for the empty value.
      if (*value == '\0' ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", value, 1)) {
        return "environment not set";
      }
    }
    std::string opened = path_;
    if (GetParam().relative_path) {
      if (::chdir(scene_.program().c_str()) != 0) return "chdir failed";
      opened = "Cluewright.sav";
    }
    QBXTextStream writer;
    writer.OpenTextFile(opened, kWrite, -1);
    writer.WriteLine(u"new");
    // The redirection stays hidden from the caller: FileName gives back the name that was opened,
    // even a bare relative one, and not the copy's path.
    if (writer.FileName() != opened) return "FileName became " + writer.FileName();
    writer.CloseFile();

    QBXTextStream reader;
    reader.OpenTextFile(opened, kRead, -1);
    if (const auto line = reader.ReadLine(); line != u"new") return "read the program's file";
    return reader.FileTooBig() ? "FileTooBig looked at the program's file" : "";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");

  // Worked out from the table, not the environment, because the child's changes to its variables
  // never reach the parent.
  const fs::path data_home = scene_.home() / GetParam().data_home;
  const std::string copy = StoreScene::StoreCopy(data_home, path_);
  EXPECT_EQ(ReadBytes(copy), "new\r\n");
  EXPECT_EQ(Snapshot(scene_.program()), program_before);
  // Every folder between the copy and home must be closed to group and others, which for the
  // fallback rows includes .local and .local/share.
  EXPECT_EQ(FolderOpenToOthers(copy, scene_.home()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, StoreWriteTest,
    ::testing::Values(StoreWriteCase{"BelowXdgDataHome", nullptr, false, "data"},
                      StoreWriteCase{"RelativePathStoredByItsAbsolutePath", nullptr, true, "data"},
                      StoreWriteCase{"XdgUnsetFallsBackToHome", "", false, ".local/share"},
                      StoreWriteCase{"XdgRelativeFallsBackToHome", "data", false, ".local/share"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(LockedFolderTest, WithoutAStoreCopyReadsTheProgramsFile) {
  const auto report = scene_.RunAsUser([&]() -> std::string {
    QBXTextStream reader;
    reader.OpenTextFile(path_, kRead, -1);
    // The file holds no line break, so one ReadLine has to return all 40000 characters.
    if (reader.ReadLine() != std::u16string(40000, u'x')) return "read something else";
    return reader.FileTooBig() ? "" : "FileTooBig looked elsewhere";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_FALSE(fs::exists(scene_.data_home()));
}

TEST(VirtualStoreTest, AWritableFolderIsNotVirtualized) {
  StoreScene scene;
  const std::string path = (scene.home() / "app" / "Cluewright.sav").string();
  const auto report = scene.RunAsUser([&]() -> std::string {
    fs::create_directory(scene.home() / "app");
    // The writer is local to this body, so it is destroyed on return. RunInChild then ends the
    // child with _exit, which runs no further destructors, and the parent reads the bytes only
    // after that.
    QBXTextStream writer;
    writer.OpenTextFile(path, kWrite, -1);
    writer.WriteLine(u"here");
    return "";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(ReadBytes(path), "here\r\n");
  EXPECT_FALSE(fs::exists(scene.data_home()));
}

// Reads prefer the copy; a write beside it would be hidden from every later read.
TEST(VirtualStoreTest, AnExistingCopyTakesWritesEvenOnceTheFolderIsWritable) {
  StoreScene scene;
  const std::string path = (scene.home() / "app" / "Cluewright.sav").string();
  const auto report = scene.RunAsUser([&]() -> std::string {
    fs::create_directory(scene.home() / "app");
    const std::string copy = StoreScene::StoreCopy(scene.data_home(), path);
    fs::create_directories(fs::path(copy).parent_path());
    WriteBytes(copy, "old\r\n");
    QBXTextStream writer;
    writer.OpenTextFile(path, kWrite, -1);
    writer.WriteLine(u"new");
    writer.CloseFile();
    QBXTextStream reader;
    reader.OpenTextFile(path, kRead, -1);
    return reader.ReadLine() == u"new" ? "" : "a read missed the write";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  // Reading "new" back does not show which file took the write; that nothing exists at the path
  // itself does.
  EXPECT_FALSE(fs::exists(path));
}

struct StoreFailureCase {
  const char* name;
  const char* file;       // below the locked program folder
  const char* data_home;  // below the scratch folder, which holds home/file, a plain file
  bool virtualized;       // whether the error names the store's copy
  int error;
};

class StoreFailureTest : public LockedFolderTest,
                         public ::testing::WithParamInterface<StoreFailureCase> {};

TEST_P(StoreFailureTest, ThrowsNamingTheFileActuallyUsed) {
  WriteBytes(scene_.home() / "file", "x");
  const std::string path = scene_ / GetParam().file;
  const fs::path data_home = scene_.scratch() / GetParam().data_home;
  const std::string expected_path =
      GetParam().virtualized ? StoreScene::StoreCopy(data_home, path) : path;
  const auto program_before = Snapshot(scene_.program());

  const auto report = scene_.RunAsUser([&]() -> std::string {
    // Replaces the value RunAsUser has just set, so the store is looked for behind the obstacle.
    if (::setenv("XDG_DATA_HOME", data_home.c_str(), 1) != 0) return "setenv failed";
    QBXTextStream writer;
    try {
      writer.OpenTextFile(path, kWrite, -1);
    } catch (const FileError& e) {
      if (e.path() != expected_path) return "path " + e.path();
      if (e.reason() != std::strerror(GetParam().error)) return "reason " + e.reason();
      // Even after a failed open, FileName must give the path asked for, while the error names the
      // file actually tried.
      return writer.FileName() == path ? "" : "FileName became " + writer.FileName();
    }
    return "no FileError";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(Snapshot(scene_.program()), program_before);
}

// With no folder "none", the open fails on the path itself with ENOENT. "program/data" cannot be
// created in the folder locked to 0555, so the error is EACCES and names the copy. "home/file" is
// a plain file where a folder is needed, hence ENOTDIR.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, StoreFailureTest,
    ::testing::Values(
        StoreFailureCase{"MissingFolderIsNotVirtualized", "none/f.txt", "home/data", false, ENOENT},
        StoreFailureCase{"StoreNotCreatable", "Cluewright.sav", "program/data", true, EACCES},
        StoreFailureCase{"StoreBlockedByAFile", "Cluewright.sav", "home/file", true, ENOTDIR}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace cluewright::textfile
