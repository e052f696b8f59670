/*
 * Checks which file a save goes to and a load comes from: the path asked for, or a copy below a
 * per-user store. UserStoreRoot builds the store's folder from environment values and a title;
 * FileForWriting and FileForReading then pick the file for a SaveTarget. The folder tests prepare
 * a scene in the parent and call these in a child without root rights, whose report is empty on
 * success. A "skip:" report has to be handled before that comparison, or a machine that cannot
 * drop root would fail.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "file_bytes.h"
#include "file_error.h"
#include "store_scene.h"
#include "virtual_store.h"

namespace cluewright::textfile {
namespace {

namespace fs = std::filesystem;
using test::FolderOpenToOthers;
using test::Snapshot;
using test::StoreScene;
using test::WriteBytes;

struct RootCase {
  const char* name;
  const char* xdg_data_home;  // nullptr: unset
  const char* home;           // nullptr: unset
  const char* title;
  std::string root;  // "~" stands for the account's home folder
};

class UserStoreRootTest : public ::testing::TestWithParam<RootCase> {};

TEST_P(UserStoreRootTest, FollowsXdgDataHomeElseHomeBelowTheProgramsTitle) {
  std::string expected = GetParam().root;
  // Only the leading "~" is replaced, so with an account home of /home/u the row
  // "~/.local/share/T/VirtualStore" expects /home/u/.local/share/T/VirtualStore.
  if (expected.starts_with('~')) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    expected.replace(0, 1, account->pw_dir);
  }
  EXPECT_EQ(UserStoreRoot(GetParam().xdg_data_home, GetParam().home, GetParam().title), expected);
}

// A value counts only if it is an absolute path. Unset, empty and relative XDG values fall through
// to HOME, and an unset or relative HOME falls through to the account. Slashes at the end must not
// double up: "/x/data//" with title "T" gives /x/data/T/VirtualStore.
INSTANTIATE_TEST_SUITE_P(
    Environments, UserStoreRootTest,
    ::testing::Values(
        RootCase{"XdgDataHome", "/x/data", "/h", "Cluewright", "/x/data/Cluewright/VirtualStore"},
        RootCase{"TitleNamesTheFolder", "/x/data", "/h", "Other Name",
                 "/x/data/Other Name/VirtualStore"},
        RootCase{"XdgTrailingSlashes", "/x/data//", "/h", "T", "/x/data/T/VirtualStore"},
        RootCase{"XdgUnset", nullptr, "/h", "T", "/h/.local/share/T/VirtualStore"},
        RootCase{"XdgEmpty", "", "/h/", "T", "/h/.local/share/T/VirtualStore"},
        RootCase{"XdgRelativeIsIgnored", "data", "/h", "T", "/h/.local/share/T/VirtualStore"},
        RootCase{"HomeIsTheRootFolder", nullptr, "/", "T", "/.local/share/T/VirtualStore"},
        RootCase{"HomeUnsetUsesTheAccount", nullptr, nullptr, "T", "~/.local/share/T/VirtualStore"},
        RootCase{"HomeRelativeUsesTheAccount", "", "h", "T", "~/.local/share/T/VirtualStore"}),
    [](const auto& row) { return std::string(row.param.name); });

// The folder of an installed program, read-only, holding a file from the installation.
class LockedFolderTest : public ::testing::Test {
 protected:
  // The file has to be written before the lock, since mode 0555 stops an ordinary user from
  // creating it afterwards.
  void SetUp() override {
    WriteBytes(path_, "installed");
    scene_.LockProgramFolder();
  }

  // Members are initialized in the order declared: path_ needs scene_, and target_ needs both.
  StoreScene scene_;
  const std::string path_ = scene_ / "Cluewright.sav";
  const SaveTarget target_{path_, scene_.store_root()};
};

TEST_F(LockedFolderTest, WritesGoToAPrivateCopyThatReadsThenPrefer) {
  const auto program_before = Snapshot(scene_.program());
  const std::string copy = scene_.StoreCopy(path_);
  const auto report = scene_.RunAsUser([&]() -> std::string {
    // This has to come before FileForWriting and WriteBytes: with no copy yet, a read must still
    // get the installed file.
    if (FileForReading(target_) != path_) return "read a copy before there was one";
    if (const auto file = FileForWriting(target_); file != copy) return "wrote to " + file;
    // FileForWriting must have made this folder itself, because WriteBytes opens a stream and
    // creates no folders.
    if (!fs::is_directory(fs::path(copy).parent_path())) return "the copy's folder is missing";
    WriteBytes(copy, "mine");
    return FileForReading(target_) == copy ? "" : "read past the copy";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(Snapshot(scene_.program()), program_before);
  EXPECT_EQ(FolderOpenToOthers(copy, scene_.home()), "");
}

// The copy is keyed by the absolute path, so the same file reached another way finds it.
TEST_F(LockedFolderTest, ARelativePathIsStoredByItsAbsolutePath) {
  const auto report = scene_.RunAsUser([&]() -> std::string {
    // The working folder changes in the child only, so the other tests keep theirs.
    if (::chdir(scene_.program().c_str()) != 0) return "chdir failed";
    const SaveTarget relative{"./Cluewright.sav", scene_.store_root()};
    const std::string file = FileForWriting(relative);
    return file == scene_.StoreCopy(path_) ? "" : "wrote to " + file;
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
}

TEST_F(LockedFolderTest, WithoutAStoreRootNothingIsRedirected) {
  const auto report = scene_.RunAsUser([&]() -> std::string {
    const SaveTarget no_store{path_, ""};
    return FileForWriting(no_store) == path_ && FileForReading(no_store) == path_ ? "" : "moved";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_FALSE(fs::exists(scene_.home() / "data"));
}

TEST(UserStoreTest, AWritableFolderIsNotRedirected) {
  StoreScene scene;
  const std::string path = (scene.home() / "app" / "Cluewright.sav").string();
  const auto report = scene.RunAsUser([&]() -> std::string {
    // Made by the child, so that the folder belongs to the user who then asks to write there; home
    // was handed to that user for this.
    fs::create_directory(scene.home() / "app");
    return FileForWriting({path, scene.store_root()}) == path ? "" : "redirected";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_FALSE(fs::exists(scene.store_root()));
}

// Reads prefer the copy; a write beside it would be hidden from every later read.
TEST(UserStoreTest, AnExistingCopyTakesWritesEvenOnceTheFolderIsWritable) {
  StoreScene scene;
  const std::string path = (scene.home() / "app" / "Cluewright.sav").string();
  const std::string copy = scene.StoreCopy(path);
  const auto report = scene.RunAsUser([&]() -> std::string {
    fs::create_directory(scene.home() / "app");
    // The copy is planted by hand, because a writable folder without a copy is not redirected and
    // so would never get one.
    fs::create_directories(fs::path(copy).parent_path());
    WriteBytes(copy, "old");
    return FileForWriting({path, scene.store_root()}) == copy ? "" : "wrote beside the copy";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
}

struct StoreFailureCase {
  const char* name;
  const char* file;        // below the locked program folder
  const char* store_root;  // below the scratch folder, which holds home/file, a plain file
  int error;               // 0: no failure here, the path itself comes back
};

class StoreFailureTest : public LockedFolderTest,
                         public ::testing::WithParamInterface<StoreFailureCase> {};

TEST_P(StoreFailureTest, ThrowsNamingTheCopyOrLeavesAMissingFolderToTheCaller) {
  WriteBytes(scene_.home() / "file", "x");
  const std::string path = scene_ / GetParam().file;
  const SaveTarget target{path, (scene_.scratch() / GetParam().store_root).string()};
  // Plain string joining is needed here: path is absolute, and the / operator of fs::path would
  // drop the store root in front of it.
  const std::string copy = target.user_store + path;
  const auto program_before = Snapshot(scene_.program());

  const auto report = scene_.RunAsUser([&]() -> std::string {
    try {
      const std::string file = FileForWriting(target);
      return GetParam().error == 0 && file == path ? "" : "returned " + file;
    } catch (const FileError& e) {
      if (e.path() != copy) return "path " + e.path();
      return e.reason() == std::strerror(GetParam().error) ? "" : "reason " + e.reason();
    }
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(Snapshot(scene_.program()), program_before);
}

// Without the folder "none" there is nothing to redirect, so the path comes back unchanged.
// "program/data" would have to be created inside the folder locked to 0555, which gives EACCES.
// "home/file/data" leads through a plain file, which gives ENOTDIR.
INSTANTIATE_TEST_SUITE_P(Obstacles, StoreFailureTest,
                         ::testing::Values(StoreFailureCase{"MissingFolderIsNotRedirected",
                                                            "none/f.txt", "home/data", 0},
                                           StoreFailureCase{"StoreNotCreatable", "Cluewright.sav",
                                                            "program/data", EACCES},
                                           StoreFailureCase{"StoreBlockedByAFile", "Cluewright.sav",
                                                            "home/file/data", ENOTDIR}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace cluewright::textfile
