/*
 * Checks which paths IsOrdinaryFile accepts, against real entries on disk. The fixture builds a
 * small folder anew for each row, and the row's path is appended to that folder's before the call.
 */
#include "ordinary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_folder.h"

namespace cluewright::platform {
namespace {

struct FileCase {
  std::string name;
  std::string path;  // below the test's folder
  bool expected;
};

class OrdinaryFile : public testing::TestWithParam<FileCase> {
 protected:
  // tool, .hidden, folder/, .config/tool, fifo
  OrdinaryFile() {
    folder_.Write("tool", "x");
    folder_.Write(".hidden", "x");
    folder_.MakeFolder("folder");
    folder_.Write(".config/tool", "x");
    // A fifo exists and is neither hidden nor a folder, so its row shows that existence and a
    // visible name are not enough.
    mkfifo(folder_.Path("fifo").c_str(), 0644);
  }
  test::TempFolder folder_;
};

TEST_P(OrdinaryFile, IsAnExistingVisibleFile) {
  // The path is joined as plain text, so each row brings its own separator and a backslash reaches
  // the function unchanged.
  EXPECT_EQ(IsOrdinaryFile(folder_.Path() + GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrdinaryFile,
    testing::Values(FileCase{"File", "/tool", true}, FileCase{"BackslashSeparator", "\\tool", true},
                    FileCase{"InsideHiddenFolder", "\\.config\\tool", true},
                    FileCase{"Missing", "/other", false}, FileCase{"Hidden", "/.hidden", false},
                    FileCase{"Folder", "/folder", false},
                    FileCase{"TrailingSeparator", "/tool/", false},
                    FileCase{"NotAFile", "/fifo", false}),
    [](const testing::TestParamInfo<FileCase>& row) { return row.param.name; });

TEST(OrdinaryFile, EmptyPathIsNoFile) { EXPECT_FALSE(IsOrdinaryFile("")); }

}  // namespace
}  // namespace cluewright::platform
