#include "safe_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "file_error.h"
#include "store_scene.h"
#include "temp_folder.h"

namespace cluewright::textfile {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunInChild;
using test::Snapshot;
using test::StoreScene;
using test::TempFolder;
using test::WriteBytes;

constexpr uid_t kNobody = StoreScene::kNobody;

// Replaces the target's file with bytes, the whole way.
void Replace(const SaveTarget& target, const std::string& bytes) {
  SafeFileWriter file(target);
  file.Write([&](const std::string& new_file) { WriteBytes(new_file, bytes); });
  file.Commit();
}

// "" when the replace throws a FileError naming path in the system's words for error.
std::string FailureReport(const SaveTarget& target, const std::string& path, int error) {
  try {
    Replace(target, "new");
  } catch (const FileError& e) {
    if (e.path() != path) return "path " + e.path();
    return e.reason() == std::strerror(error) ? "" : "reason " + e.reason();
  }
  return "no FileError";
}

class SafeFileWriterTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  const std::string path_ = dir_ / "Cluewright.sav";
};

TEST_F(SafeFileWriterTest, CommitReplacesTheFileWholeAndLeavesNothingBeside) {
  WriteBytes(path_, std::string(5000, 'x'));
  Replace({path_, ""}, "new");
  EXPECT_EQ(Snapshot(dir_.path()), (std::map<std::string, std::string>{{"Cluewright.sav", "new"}}));
}

TEST_F(SafeFileWriterTest, WithoutCommitTheOldFileStaysAndTheNewOneGoes) {
  WriteBytes(path_, "old");
  {
    SafeFileWriter file({path_, ""});
    file.Write([&](const std::string& new_file) { WriteBytes(new_file, "half"); });
  }
  EXPECT_EQ(Snapshot(dir_.path()), (std::map<std::string, std::string>{{"Cluewright.sav", "old"}}));
}

// The user knows the file by its own name; the new file's passing name would mean nothing.
TEST_F(SafeFileWriterTest, AFailedWriteNamesTheFileReplaced) {
  SafeFileWriter file({path_, ""});
  try {
    file.Write([](const std::string& new_file) { throw FileError::FromErrno(new_file, ENOSPC); });
    FAIL() << "no FileError";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), path_);
    EXPECT_EQ(e.reason(), std::strerror(ENOSPC));
  }
}

TEST_F(SafeFileWriterTest, ANewFileHasTheModeOfAnyNewFile) {
  const mode_t previous = ::umask(027);
  Replace({path_, ""}, "new");
  ::umask(previous);
  EXPECT_EQ(fs::status(path_).permissions(), fs::perms(0640));
}

// A read-only save file. Root may write to any file, so the file's own write bits decide, and
// the same case runs once more as an ordinary user when the tests run as root.
struct ReadOnlyCase {
  const char* name;
  mode_t mode;
  bool as_ordinary_user;
};

class ReadOnlyTest : public SafeFileWriterTest,
                     public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyTest, IsRefusedWithTheSystemsReasonAndLeftAsItWas) {
  WriteBytes(path_, "old");
  ::chmod(path_.c_str(), GetParam().mode);
  const bool drop_root = GetParam().as_ordinary_user && ::geteuid() == 0;
  if (drop_root) {
    fs::permissions(dir_.path(), fs::perms(0777));
    ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
  }
  const auto before = Snapshot(dir_.path());
  const std::string report = RunInChild([&]() -> std::string {
    if (drop_root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return "cannot leave root";
    return FailureReport({path_, ""}, path_, EACCES);
  });
  EXPECT_EQ(report, "");
  EXPECT_EQ(Snapshot(dir_.path()), before);
  EXPECT_EQ(fs::status(path_).permissions(), fs::perms(GetParam().mode));
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"ReadableByAll", 0444, false},
                                           ReadOnlyCase{"OwnerReadOnly", 0400, false},
                                           ReadOnlyCase{"NoPermissions", 0000, false},
                                           ReadOnlyCase{"ReadableByAllAsUser", 0444, true}),
                         [](const auto& row) { return std::string(row.param.name); });

struct ModeCase {
  const char* name;
  mode_t mode;
};

class KeptModeTest : public SafeFileWriterTest, public ::testing::WithParamInterface<ModeCase> {};

// The umask would give 0644; the user chose otherwise. Run as root, the file also belongs to
// another user, whose it must stay.
TEST_P(KeptModeTest, AReplacedFileKeepsItsModeOwnerAndGroup) {
  WriteBytes(path_, "old");
  ::chmod(path_.c_str(), GetParam().mode);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);

  const mode_t previous = ::umask(022);
  Replace({path_, ""}, "new");
  ::umask(previous);

  struct stat after {};
  ASSERT_EQ(::stat(path_.c_str(), &after), 0);
  EXPECT_EQ(ReadBytes(path_), "new");
  EXPECT_EQ(after.st_mode & 07777, GetParam().mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptModeTest,
                         ::testing::Values(ModeCase{"PrivateToTheOwner", 0600},
                                           ModeCase{"GroupReads", 0640},
                                           ModeCase{"GroupWrites", 0660},
                                           ModeCase{"OthersRead", 0604}),
                         [](const auto& row) { return std::string(row.param.name); });

// The save file is a link; the file at its end takes the new content, beside itself, and the
// link stays as the user made it.
struct LinkCase {
  const char* name;
  const char* link_text;    // what the save file's link says
  bool absolute;            // link_text is below the scratch folder and made absolute
  const char* second_link;  // a link on the way, or nullptr
  const char* final_file;   // the file at the end, below the scratch folder
  bool final_exists;
};

class SymlinkTest : public SafeFileWriterTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SymlinkTest, WritesThroughToTheLinksTarget) {
  const LinkCase& c = GetParam();
  fs::create_directory(dir_.path() / "real");
  if (c.final_exists) WriteBytes(dir_ / c.final_file, "old");
  if (c.second_link) fs::create_symlink("Cluewright.sav", dir_ / c.second_link);
  const std::string link_text = c.absolute ? dir_ / c.link_text : c.link_text;
  fs::create_symlink(link_text, path_);

  Replace({path_, ""}, "new");

  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(fs::read_symlink(path_).string(), link_text);
  EXPECT_EQ(ReadBytes(dir_ / c.final_file), "new");
  // Nothing left beside either name.
  auto expected = std::map<std::string, std::string>{
      {"Cluewright.sav", "-> " + link_text}, {"real", "<dir>"}, {c.final_file, "new"}};
  if (c.second_link) expected[c.second_link] = "-> Cluewright.sav";
  EXPECT_EQ(Snapshot(dir_.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Links, SymlinkTest,
                         ::testing::Values(LinkCase{"Relative", "real/Cluewright.sav", false,
                                                    nullptr, "real/Cluewright.sav", true},
                                           LinkCase{"Absolute", "real/Cluewright.sav", true,
                                                    nullptr, "real/Cluewright.sav", true},
                                           LinkCase{"ThroughASecondLink", "real/link", false,
                                                    "real/link", "real/Cluewright.sav", true},
                                           LinkCase{"TargetMissingIsCreated", "real/Cluewright.sav",
                                                    false, nullptr, "real/Cluewright.sav", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SafeFileWriterTest, ALinkLoopIsRefused) {
  fs::create_symlink("Cluewright.sav", path_);
  EXPECT_EQ(FailureReport({path_, ""}, path_, ELOOP), "");
  EXPECT_TRUE(fs::is_symlink(path_));
}

// A rename would put a plain file where the FIFO or the device was; through a link as well.
TEST_F(SafeFileWriterTest, WhatIsNoRegularFileIsRefusedAndLeftAsItWas) {
  const struct {
    const char* name;
    bool (*make)(const char* path);
  } cases[] = {
      {"fifo", [](const char* path) { return ::mkfifo(path, 0644) == 0; }},
      // A copy of the null device; only root may make one.
      {"device",
       [](const char* path) { return ::mknod(path, S_IFCHR | 0666, makedev(1, 3)) == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir_ / c.name;
    if (!c.make(target.c_str())) {
      EXPECT_EQ(std::string(c.name), "device") << std::strerror(errno);
      continue;
    }
    const std::string link = dir_ / (std::string(c.name) + ".sav");
    fs::create_symlink(c.name, link);
    const auto before = Snapshot(dir_.path());
    for (const std::string& path : {target, link}) {
      try {
        Replace({path, ""}, "new");
        ADD_FAILURE() << "no FileError for " << path;
      } catch (const FileError& e) {
        EXPECT_EQ(e.path(), target);
        EXPECT_EQ(e.reason(), "Not a regular file");
      }
    }
    EXPECT_EQ(Snapshot(dir_.path()), before);
  }
}

// In an installed program's folder the new file goes beside the store's copy: a rename cannot
// cross into a folder the user may not write to.
TEST(SafeFileWriterStoreTest, ALockedFolderIsReplacedInTheUsersStore) {
  StoreScene scene;
  const std::string path = scene / "Cluewright.sav";
  WriteBytes(path, "installed");
  scene.LockProgramFolder();
  const auto program_before = Snapshot(scene.program());
  const auto report = scene.RunAsUser([&]() -> std::string {
    SafeFileWriter file({path, scene.store_root()});
    if (file.path() != scene.StoreCopy(path)) return "replaces " + file.path();
    file.Write([](const std::string& new_file) { WriteBytes(new_file, "mine"); });
    file.Commit();
    return "";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(Snapshot(fs::path(scene.StoreCopy(path)).parent_path()),
            (std::map<std::string, std::string>{{"Cluewright.sav", "mine"}}));
  EXPECT_EQ(Snapshot(scene.program()), program_before);
}

}  // namespace
}  // namespace cluewright::textfile
