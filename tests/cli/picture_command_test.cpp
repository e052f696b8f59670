// --from-image and --show-clue, with the reader and model of this build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_reader.h"
#include "run_command.h"
#include "temp_folder.h"

namespace cluewright::cli::testing {
namespace {

// One reader serves all the tests. Services receives its address, so it has to outlive each run,
// which an object at namespace scope does.
const picture::PictureReader kReader{PICTURE_READER, PICTURE_MODEL, {}, {}};
const std::string kScreen = std::string(PICTURE_DATA) + "/screen.png";

// Builds Services itself so that it can pass the reader as the last member. No window save file is
// set and the input is empty, so the clue can come only from the picture or the arguments.
Outcome RunPicture(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  const std::vector<std::string_view> views(args.begin(), args.end());
  Services services{{in, out, err}, test::TestWords(), {kNoWindowSave, ""}, TestApp(), &kReader};
  const int status = Run(views, services);
  return {status, out.str(), err.str()};
}

// The comparison is exact: one line for the clue and one for the hint, with nothing else of the
// picture and no solving.
TEST(FromImage, ShowCluePrintsTheClueAndTheHint) {
  const auto got = RunPicture({"--from-image", kScreen, "--show-clue"});
  EXPECT_EQ(got.status, kAnswered) << got.err;
  EXPECT_EQ(got.out, "VDMMT UF PDKHC DFG CSCMTRFC KHDMHK BREFHUFW HPC VRFHPK.\nH=T\n");
}

// A page: a heading in larger type, a date, the clue, the hint, yesterday's answer in capitals
// after its label, and a paragraph of prose. Only the clue and the hint are taken.
TEST(FromImage, TakesThePuzzleOffAPage) {
  const auto got =
      RunPicture({"--from-image", std::string(PICTURE_DATA) + "/page.png", "--show-clue"});
  EXPECT_EQ(got.status, kAnswered) << got.err;
  EXPECT_EQ(got.out,
            "OVTD KDVKFD TWBWQD GR IUD GVVY, DNDB IUVCQU IUDR MVB'I YBVZ ZUV ZXVID IUD GVVY VX "
            "DNDB ZUWI GVVY.\nT=M\n");
}

TEST(FromImage, SolvesWithTheHintReadAndEveryOtherOption) {
  // The file name is joined on with = here and stands as a separate argument in the tests above,
  // so both spellings are covered.
  const auto got = RunPicture({"--from-image=" + kScreen, "--top", "2"});
  ASSERT_EQ(got.status, kAnswered) << got.err;
  const auto lines = Lines(got.out);
  // At least two lines, since --top 2 asks for two answers. The ASSERT also guards the reading of
  // lines[0].
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[0].find("MARRY IN HASTE AND EVERYONE STARTS COUNTING THE MONTHS."),
            std::string::npos);
  EXPECT_NE(got.out.find("H=T"), std::string::npos);
}

TEST(FromImage, UsersOwnHintForTheLetterWins) {
  // The picture says H=T; the user's H=Q stands in its place.
  const auto got = RunPicture({"--from-image", kScreen, "--hint", "H=Q"});
  EXPECT_EQ(got.out.find("H=T"), std::string::npos) << got.out;
  // H=Q goes against the picture's own hint, so there may be no answer at all. Either outcome is
  // accepted, but an answer has to show the user's pair.
  EXPECT_TRUE(got.status == kNoAnswer || got.out.find("H=Q") != std::string::npos)
      << got.status << got.out << got.err;
}

struct BadRun {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* message;
};

// The class adds nothing to its base; it gives the table a suite name of its own.
class FromImageRefuses : public ::testing::TestWithParam<BadRun> {};

TEST_P(FromImageRefuses, WithOneLineAndItsStatus) {
  const test::TempFolder folder;
  std::vector<std::string> args;
  for (const auto& arg : GetParam().args) {
    // The table is built before any test has a folder, so it holds a marker that is exchanged here
    // for the path of a real text file named .png. The folder must live until the run is over,
    // because its path is in args.
    args.push_back(arg == "NOT_A_PICTURE" ? folder.Write("x.png", "text\n") : arg);
  }
  const auto got = RunPicture(args);
  EXPECT_EQ(got.status, GetParam().status);
  EXPECT_TRUE(got.out.empty()) << got.out;
  EXPECT_NE(got.err.find(GetParam().message), std::string::npos) << got.err;
  // Even a failure in reading the picture must come out as a single line.
  EXPECT_EQ(Lines(got.err).size(), 1u) << got.err;
}

// The status tells the failures apart: kUnreadable for a file that cannot be used, kNoAnswer for a
// good picture without a clue, kBadUsage for options that do not go together. The last two rows
// name an x.png that no row creates, so the clash of options has to be reported before the file is
// looked for.
INSTANTIATE_TEST_SUITE_P(
    Table, FromImageRefuses,
    ::testing::Values(
        BadRun{"NotAPicture", {"--from-image", "NOT_A_PICTURE"}, kUnreadable, "not a picture"},
        BadRun{"Missing",
               {"--from-image", "/nonexistent.png", "--show-clue"},
               kUnreadable,
               "No such file"},
        BadRun{"Folder", {"--from-image", "/tmp"}, kUnreadable, "not an ordinary file"},
        // Text, but no cryptoquip: a column of prose; a heading and its date with no clue.
        BadRun{"Prose",
               {"--from-image", std::string(PICTURE_DATA) + "/prose.png"},
               kNoAnswer,
               "no clue text"},
        BadRun{"HeadingAlone",
               {"--from-image", std::string(PICTURE_DATA) + "/heading.png"},
               kNoAnswer,
               "no clue text"},
        BadRun{"ShowClueAlone", {"--show-clue"}, kBadUsage, "--show-clue needs --from-image"},
        BadRun{"NoFileName", {"--from-image"}, kBadUsage, "--from-image"},
        BadRun{"AndAClue", {"--from-image", "x.png", "ABC DEF"}, kBadUsage, "no other clue"},
        BadRun{
            "AndBatch", {"--from-image", "x.png", "--batch", "q.tsv"}, kBadUsage, "no other clue"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace cluewright::cli::testing
