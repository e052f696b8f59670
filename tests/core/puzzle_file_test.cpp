/*
 * Checks how a puzzle travels between a view and its save file: one clue line and 26 letter lines
 * in code page bytes, each ended by CR LF. The tests fill a view or write raw bytes, run
 * SavePuzzle or LoadPuzzle on a SaveTarget, then compare the file, the view's state or its
 * recorded calls, and the folder around the file. Failures go through FileErrorReport, which
 * answers with a string so that the same check also works in a child process with tighter limits
 * or another user. The fixtures at the end lock the program's folder and expect the save in a
 * per-user store instead.
 */
#include "puzzle_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "file_error.h"
#include "puzzle_model.h"
#include "recording_view.h"
#include "store_scene.h"
#include "temp_folder.h"

namespace cluewright {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunInChild;
using test::Snapshot;
using test::StoreScene;
using test::TempFolder;
using test::WriteBytes;
using testing::RecordingView;
using textfile::FileError;
using textfile::SaveTarget;

// The clue's line plus one for each of the 26 letters.
constexpr int kLines = 27;

// "" when command throws a FileError naming path for this reason and leaves the view untouched;
// otherwise what went wrong. For children, which report rather than assert.
std::string FileErrorReport(const std::function<void()>& command, const std::string& path,
                            const std::string& reason, const RecordingView& view) {
  // Exceptions of other types are not caught here and pass on to the caller.
  try {
    command();
  } catch (const FileError& e) {
    if (e.path() != path) return "path " + e.path();
    if (e.reason() != reason) return "reason " + e.reason();
    // The view's setup edits are recorded as calls too, so the caller must clear view.calls before
    // this check.
    return view.calls.empty() ? "" : "the view was changed: " + view.calls.front();
  }
  // Reached when the command returned normally: a success counts as a failure here.
  return "no FileError";
}

// The lines, each ended by CR LF, padded with empty lines to the save file's 27.
std::string SaveFileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  // {"AB"} gives 4 bytes for the clue line and 26 empty lines of 2 bytes, 56 in all. With 27 lines
  // or more nothing is added.
  for (int i = static_cast<int>(lines.size()); i < kLines; ++i) bytes += "\r\n";
  return bytes;
}

// The 26 letter texts as one string, '.' standing for an empty box.
std::u16string LetterTexts(const FieldPuzzleView& view) {
  // A box that really held '.' would look empty, so the test data must not use it as a guess. A
  // box holding more than one character makes the result longer than 26 and so fails the
  // comparison.
  std::u16string texts;
  for (int i = 0; i < kLetterCount; ++i) {
    const auto& text = view.letter(i).text;
    texts += text.empty() ? u"." : text;
  }
  return texts;
}

// Needs 26 characters, as each box is read by its index. Boxes marked '.' are set to empty text,
// so earlier guesses do not survive.
void SetLetterTexts(FieldPuzzleView& view, const std::u16string& texts) {
  for (int i = 0; i < kLetterCount; ++i) {
    view.SetLetterText(i, texts[i] == u'.' ? u"" : std::u16string(1, texts[i]));
  }
}

// The members depend on their order: path_ is built from dir_ and target_ from path_. Each test
// gets a fixture of its own, and with it a fresh folder.
class PuzzleFileTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  const std::string path_ = dir_ / "Cluewright.sav";
  // No store: this folder is writable, and the store has tests of its own below.
  const SaveTarget target_{path_, ""};
  RecordingView view_;
};

TEST_F(PuzzleFileTest, EmptyPuzzleSavesTo54BytesAndMarksTheTitleSaved) {
  SavePuzzle(view_, target_);
  const std::string bytes = ReadBytes(path_);
  EXPECT_EQ(bytes.size(), 54u);
  // The pairs start at even offsets: 27 line ends of 2 bytes give the 54 above, with no text in
  // between.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) EXPECT_EQ(bytes.substr(i, 2), "\r\n");
  EXPECT_EQ(view_.title(), kTitleSaved);
  EXPECT_EQ(Snapshot(dir_.path()).size(), 1u);  // no temporary file left beside it
}

// The temporary file becomes the save file, so it must be created like any new file would be.
TEST_F(PuzzleFileTest, SavedFileHasTheModeOfANewFile) {
  // A new file asks for 0666, and 0666 without the bits of 027 is 0640. A temporary file created
  // as 0600 and then renamed would keep 0600 and fail. The umask belongs to the whole process, so
  // it is put back before the check.
  const mode_t previous = ::umask(027);
  SavePuzzle(view_, target_);
  ::umask(previous);
  EXPECT_EQ(fs::status(path_).permissions(), fs::perms(0640));
}

// The expected lines pass through SaveFileOf, so empty lines at the end can be left out.
struct SaveCase {
  const char* name;
  std::u16string clue;
  std::u16string letters;  // 26 characters, '.' for an empty box
  std::vector<std::string> lines;
};

class SaveLayoutTest : public PuzzleFileTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveLayoutTest, WritesTheClueThenLettersAToZ) {
  view_.SetClueText(GetParam().clue);
  // The letters must follow the clue: setting a clue empties the boxes of letters it lacks, which
  // would wipe the q of Z in the row whose clue is just A.
  SetLetterTexts(view_, GetParam().letters);
  SavePuzzle(view_, target_);
  EXPECT_EQ(ReadBytes(path_), SaveFileOf(GetParam().lines));
}

// In the first row A has t, B nothing and C e, which gives the lines "t", "" and "e" after the
// clue. The string after \x80 is split because the 5 would otherwise be read as part of the hex
// escape. Line breaks typed in a text are written as a bare LF, whether they were CR LF, CR or LF,
// which keeps CR LF free to mark the end of a line in the file.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, SaveLayoutTest,
    ::testing::Values(
        SaveCase{"ClueAndTwoGuesses", u"ABC", u"t.e.......................", {"ABC", "t", "", "e"}},
        SaveCase{"SpacesAtBothEndsKept", u"  A B  ", u"..........................", {"  A B  "}},
        SaveCase{"CodePageBytes",
                 u"\u00c9T\u00c9 \u20ac5",
                 u".......................\u00e9..",
                 {"\xC9T\xC9 \x80"
                  "5",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "\xE9"}},
        SaveCase{"UnrepresentableBecomesQuestionMark",
                 u"A\u0416B",
                 u"\u0416.........................",
                 {"A?B", "?"}},
        SaveCase{"LetterOfAnAbsentLetterStillWritten",
                 u"A",
                 u".........................q",
                 {"A", "", "", "", "", "", "", "", "", "", "", "", "", "",
                  "",  "", "", "", "", "", "", "", "", "", "", "", "q"}},
        SaveCase{
            "LoneLfKeptInsideLineOne", u"AB\nCD\n", u"..........................", {"AB\nCD\n"}},
        SaveCase{"CrLfBecomesLoneLf", u"AB\r\nCD", u"..........................", {"AB\nCD"}},
        SaveCase{"LoneCrBecomesLoneLf", u"AB\rCD\r", u"..........................", {"AB\nCD\n"}},
        SaveCase{"CrInALetterBecomesLoneLf", u"A", u"\r.........................", {"A", "\n"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The old file has 480 bytes and the new one 56, so writing over it without cutting it short would
// leave x's at the end.
TEST_F(PuzzleFileTest, SaveReplacesALongerFileWhole) {
  WriteBytes(path_, std::string(40 * 12, 'x'));
  view_.SetClueText(u"AB");
  SavePuzzle(view_, target_);
  EXPECT_EQ(ReadBytes(path_), SaveFileOf({"AB"}));
  EXPECT_EQ(Snapshot(dir_.path()).size(), 1u);
}

// Both texts must come back exactly, so the rows keep to LF breaks and code page characters; Save
// turns a CR into LF and other characters into '?'.
struct RoundTripCase {
  const char* name;
  std::u16string clue;
  std::u16string letters;
};

class RoundTripTest : public PuzzleFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, LoadGivesBackWhatSaveWrote) {
  view_.SetClueText(GetParam().clue);
  SetLetterTexts(view_, GetParam().letters);
  SavePuzzle(view_, target_);

  // A fresh view, so whatever it shows after the load came from the file and not from the edits
  // made above.
  FieldPuzzleView loaded;
  LoadPuzzle(loaded, target_);
  EXPECT_EQ(loaded.GetClueText(), GetParam().clue);
  EXPECT_EQ(LetterTexts(loaded), GetParam().letters);
  // The file holds neither the solution nor the state of the boxes. They match only if loading
  // works them out again from the clue and the letters.
  EXPECT_EQ(loaded.solution(), view_.solution());
  for (int i = 0; i < kLetterCount; ++i) {
    EXPECT_EQ(loaded.letter(i).box_enabled, view_.letter(i).box_enabled) << i;
  }
  EXPECT_EQ(loaded.title(), kTitleSaved);
}

// In the last row the clue XY lacks A, yet A's guess q must survive. X's guess is a space, which
// must not be taken for an empty box.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, RoundTripTest,
    ::testing::Values(
        RoundTripCase{"SpacesAtBothEnds", u"  GSV XZG  ", u"z.....v.........s......t.a"},
        RoundTripCase{"MultiLineClue", u"AB\nCD\n\nEF", u"abcdef...................."},
        RoundTripCase{"CodePageText", u"\u00c7A CO\u00dbTE 5 \u20ac",
                      u"a.c...........o.....t....."},
        RoundTripCase{"SpaceGuessAndGuessOfAnAbsentLetter", u"XY", u"q...................... y."}),
    [](const auto& row) { return std::string(row.param.name); });

// The bytes are written as they stand, without padding, so a row can have too few lines, too many,
// or other line ends.
struct LoadCase {
  const char* name;
  std::string bytes;
  std::u16string clue;
  std::u16string letters;  // 26 characters, '.' for an empty box
};

class LoadTest : public PuzzleFileTest, public ::testing::WithParamInterface<LoadCase> {};

// Starts from an unsaved puzzle with guesses, which the file must replace entirely.
TEST_P(LoadTest, ReplacesThePuzzleOnScreen) {
  view_.SetClueText(u"XYZ QUIZ");
  // No row puts a guess on X, Q or I, so a guess left over from this puzzle shows up as a
  // difference from the expected '.'.
  for (const auto& [letter, guess] :
       {std::pair{'X', u"a"}, std::pair{'Q', u"k"}, std::pair{'I', u"m"}}) {
    view_.SetLetterText(letter - 'A', guess);
  }
  WriteBytes(path_, GetParam().bytes);
  LoadPuzzle(view_, target_);
  EXPECT_EQ(view_.GetClueText(), GetParam().clue);
  EXPECT_EQ(LetterTexts(view_), GetParam().letters);
  EXPECT_EQ(view_.title(), kTitleSaved);
}

// A bare CR ends a line but a bare LF does not: "A\rt" is the clue A and the guess t, while "A\nB"
// is one clue of two lines. Of a letter line the first character counts, so "xyz" gives A an x and
// " w" gives B a space. Missing lines empty their boxes, and lines after the 27th are ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadTest,
    ::testing::Values(
        LoadCase{"FullFile", SaveFileOf({"ABC", "t", "", "e"}), u"ABC",
                 u"t.e......................."},
        LoadCase{"FewerLinesEmptyTheRest", "AB\r\nt\r\n", u"AB", u"t........................."},
        LoadCase{"EmptyFile", "", u"", u".........................."},
        LoadCase{"NoLineEndAtAll", "AB", u"AB", u".........................."},
        LoadCase{"LinesAfter27Ignored", SaveFileOf({"A", "a"}) + "b\r\nc\r\n", u"A",
                 u"a........................."},
        LoadCase{"LongLetterLineKeepsItsFirstCharacter", "AB\r\nxyz\r\n w\r\n", u"AB",
                 u"x ........................"},
        LoadCase{"LoneLfStaysInTheClue", "A\nB\r\nt\r\nu\r\n", u"A\nB",
                 u"tu........................"},
        LoadCase{"LoneCrEndsTheClueLine", "A\rt\r\n", u"A", u"t........................."},
        LoadCase{"CodePageBytes", "\xC9T\xC9\r\n\x80\r\n", u"\u00c9T\u00c9",
                 u"\u20ac........................."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PuzzleFileTest, GuessOfAnAbsentLetterLoadsDisabledAndIsSavedBack) {
  // The last of the 27 lines belongs to Z, which is box 25 and does not occur in the clue.
  const std::string file = SaveFileOf({"A", "t", "", "", "", "", "", "", "", "", "", "", "", "",
                                       "",  "",  "", "", "", "", "", "", "", "", "", "", "q"});
  WriteBytes(path_, file);
  LoadPuzzle(view_, target_);
  EXPECT_EQ(view_.letter(25).text, u"q");
  EXPECT_FALSE(view_.letter(25).box_enabled);
  // The clue has one letter, so Z's guess does not show in the solution. It must still stay in its
  // box, or the save below would drop it from the file.
  EXPECT_EQ(view_.solution(), u"t");
  SavePuzzle(view_, target_);
  EXPECT_EQ(ReadBytes(path_), file);
}

TEST_F(PuzzleFileTest, AnEditAfterLoadMarksTheTitleNotSaved) {
  WriteBytes(path_, SaveFileOf({"AB"}));
  LoadPuzzle(view_, target_);
  // The edits made by Load itself also report "not saved" before its final title. This one comes
  // after that, so the title has to change back.
  view_.SetLetterText(0, u"e");
  EXPECT_EQ(view_.title(), kTitleNotSaved);
}

// Each line is applied through the view as an edit, and each edit's reaction runs nested
// before the next line is applied.
TEST_F(PuzzleFileTest, LoadAppliesLinesInOrderWithTheirNestedReactions) {
  view_.SetClueText(u"ABD");
  view_.SetLetterText(3, u"q");  // D leaves with the loaded clue: its emptying nests a report
  WriteBytes(path_, "AB\r\nt\r\n\r\nx\r\n");
  // The setup edits are recorded as well; from here on the list holds what Load does.
  view_.calls.clear();
  LoadPuzzle(view_, target_);

  const std::string not_saved = "SetTitle(Cluewright (not saved))";
  std::vector<std::string> expected = {"SetClueText(AB)"};
  // The new clue's reaction goes through all 26 letters in order, switching label and box on or
  // off. A and B are in the clue and just get their colour; the others are emptied first and then
  // coloured.
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string l(1, c);
    const std::string on = c <= 'B' ? "1" : "0";
    expected.push_back("SetLetterLabelEnabled(" + l + "," + on + ")");
    expected.push_back("SetLetterBoxEnabled(" + l + "," + on + ")");
    if (c <= 'B') {
      expected.push_back("SetLetterBoxBackColor(" + l + ",5)");
      continue;
    }
    expected.push_back("SetLetterText(" + l + ",)");
    // D is the one box that still held text, so emptying it is a real change and reports "not
    // saved". The other absent letters are already empty, and setting them to empty again causes
    // no reaction.
    if (c == 'D') expected.push_back(not_saved);
    expected.push_back("SetLetterBoxBackColor(" + l + ",15)");
  }
  // Only after the last letter does the clue's own change report the title and the solution, here
  // two blanks for A and B.
  expected.insert(expected.end(), {not_saved, "SetSolutionText(__)"});
  // A's line turns the solution into t_. B's line is empty and so is its box, so nothing follows
  // it.
  expected.insert(expected.end(), {"SetLetterText(A,t)", not_saved, "SetSolutionText(t_)"});
  expected.push_back("SetLetterText(B,)");
  // C is not in the clue, so its x leaves the solution at t_, but it is still a change and is
  // reported. The lines for D to Z are missing from the file and act as empty ones.
  expected.insert(expected.end(), {"SetLetterText(C,x)", not_saved, "SetSolutionText(t_)"});
  for (char c = 'D'; c <= 'Z'; ++c) expected.push_back("SetLetterText(" + std::string(1, c) + ",)");
  // The saved title must come last, as each change before it has set the title to "not saved".
  expected.push_back("SetTitle(Cluewright (saved))");

  EXPECT_EQ(view_.calls, expected);
}

// The reason must equal the error's text in full. arrange is a plain function pointer, so the
// lambdas in the table capture nothing and get the folder as an argument.
struct LoadFailureCase {
  const char* name;
  const char* path;  // absolute, or inside the scratch folder
  void (*arrange)(const fs::path& folder);
  std::string reason;
};

// For rows where the trouble needs no setup, such as a file that is simply not there.
void NothingToArrange(const fs::path&) {}

class LoadFailureTest : public PuzzleFileTest,
                        public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFailureTest, LeavesThePuzzleAndTitleAsTheyWere) {
  GetParam().arrange(dir_.path());
  const std::string path =
      GetParam().path[0] == '/' ? std::string(GetParam().path) : dir_ / GetParam().path;
  view_.SetClueText(u"AB");
  view_.SetLetterText(0, u"t");
  // FileErrorReport takes any recorded call for a change made by the failed load, so the two edits
  // above must go first.
  view_.calls.clear();
  EXPECT_EQ(FileErrorReport(
                [&] {
                  LoadPuzzle(view_, {path, ""});
                },
                path, GetParam().reason, view_),
            "");
  // The edits above left the title at "not saved", and the refused load must not turn it into
  // "saved".
  EXPECT_EQ(view_.title(), kTitleNotSaved);
}

// Nothing but a regular file is read: a FIFO without a writer would wait for one for good, and a
// device or a huge file would be read until memory ran out.
INSTANTIATE_TEST_SUITE_P(
    Paths, LoadFailureTest,
    ::testing::Values(
        LoadFailureCase{"MissingFile", "Cluewright.sav", NothingToArrange, std::strerror(ENOENT)},
        LoadFailureCase{"FolderWhereTheFileShouldBe", "sub",
                        [](const fs::path& folder) { fs::create_directory(folder / "sub"); },
                        std::strerror(EISDIR)},
        // Opens, then the first read fails.
        LoadFailureCase{"ReadFailsAfterOpen", "/proc/self/mem", NothingToArrange,
                        std::strerror(EIO)},
        LoadFailureCase{
            "Fifo", "Cluewright.sav",
            [](const fs::path& folder) { ::mkfifo((folder / "Cluewright.sav").c_str(), 0644); },
            "Not a regular file"},
        LoadFailureCase{"LinkToADevice", "Cluewright.sav",
                        [](const fs::path& folder) {
                          // What counts is the file the link leads to, not the link itself.
                          fs::create_symlink("/dev/zero", folder / "Cluewright.sav");
                        },
                        "Not a regular file"},
        LoadFailureCase{"SparseGigabytes", "Cluewright.sav",
                        [](const fs::path& folder) {
                          // resize_file needs an existing file, so an empty one is made and closed
                          // first. It then grows to 2 GiB without data being written to it.
                          std::ofstream(folder / "Cluewright.sav");
                          fs::resize_file(folder / "Cluewright.sav", std::uintmax_t{2} << 30);
                        },
                        "File too large (more than 4194384 bytes)"}),
    [](const auto& row) { return std::string(row.param.name); });

// The longest clue either program takes fills a save file to its limit; one character more is
// refused by Save, which keeps the previous file, and by Load, which keeps the puzzle.
TEST_F(PuzzleFileTest, TheLongestClueRoundTripsAndOneCharacterMoreIsRefused) {
  // Every box is filled, and each character, the é too, takes one byte, so the letter lines are as
  // long as they can be.
  const std::u16string letters = u"abcdefghijklmnopqrstuvwxy\u00e9";
  FieldPuzzleView longest;
  longest.SetClueText(std::u16string(kMaxClueBytes, u'Q'));
  SetLetterTexts(longest, letters);
  SavePuzzle(longest, target_);
  EXPECT_EQ(fs::file_size(path_), kMaxSaveFileBytes);
  // The 80 bytes beyond the clue are its CR LF (2) and 26 letter lines of one character and CR LF
  // each (26 x 3 = 78). With 4194304 for the clue that makes the 4194384 of the messages.
  EXPECT_EQ(kMaxSaveFileBytes, (std::size_t{4} << 20) + 80);
  FieldPuzzleView loaded;
  LoadPuzzle(loaded, target_);
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of four million
  // characters.
  EXPECT_TRUE(loaded.GetClueText() == longest.GetClueText());
  EXPECT_EQ(LetterTexts(loaded), letters);

  const std::string saved = ReadBytes(path_);
  RecordingView over;
  over.SetClueText(std::u16string(kMaxClueBytes + 1, u'Q'));
  SetLetterTexts(over, letters);
  over.calls.clear();
  EXPECT_EQ(FileErrorReport([&] { SavePuzzle(over, target_); }, path_,
                            "File too large (more than 4194384 bytes)", over),
            "");
  EXPECT_TRUE(ReadBytes(path_) == saved);
  EXPECT_EQ(Snapshot(dir_.path()).size(), 1u);

  // One more byte at the front lengthens the clue line and takes the file to 4194385 bytes, one
  // over the limit.
  WriteBytes(path_, "Q" + saved);
  view_.SetClueText(u"AB");
  view_.calls.clear();
  EXPECT_EQ(FileErrorReport([&] { LoadPuzzle(view_, target_); }, path_,
                            "File too large (more than 4194384 bytes)", view_),
            "");
}

// What stands in the way of a Save, arranged in the scratch folder; and what the saving process
// may do before it saves (run in a child, so limits and identities stay there).
struct SaveFailureCase {
  // save_name is relative to the scratch folder and may lie in a folder that does not exist.
  // restrict_process returns "" once its limit is in place, otherwise the text the child reports.
  const char* name;
  const char* save_name;
  void (*arrange)(const fs::path& folder);
  std::string (*restrict_process)();
  std::string reason;
};

std::string NoRestriction() { return ""; }

std::string FileSizeLimitedTo100Bytes() {
  // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit fails
  // with EFBIG, which Save can report.
  std::signal(SIGXFSZ, SIG_IGN);
  // This lowers the hard limit too, which an ordinary process cannot raise again, so it must not
  // be called in the test process itself.
  const rlimit limit{100, 100};
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "setrlimit failed";
}

void PreviousSave(const fs::path& folder) {
  WriteBytes(folder / "Cluewright.sav", SaveFileOf({"OLD CLUE", "n", "e", "w"}));
}

class SaveFailureTest : public PuzzleFileTest,
                        public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailureTest, KeepsThePreviousFileAndTheTitleAndLeavesNoTemporaryFile) {
  GetParam().arrange(dir_.path());
  // Taken after arrange, so the obstacle itself is part of what must stay as it was.
  const auto before = Snapshot(dir_.path());
  const std::string path = dir_ / GetParam().save_name;
  // The file would need 1000 + 2 + 26 x 2 = 1054 bytes, well past the 100 that the size limit
  // allows, so that write breaks off part way.
  view_.SetClueText(std::u16string(1000, u'A'));
  view_.calls.clear();

  // The view is checked inside the child, where the failed save ran; the parent gets just the
  // report and looks at the folder.
  const std::string report = RunInChild([&]() -> std::string {
    if (auto refused = GetParam().restrict_process(); !refused.empty()) return refused;
    return FileErrorReport([&] { SavePuzzle(view_, {path, ""}); }, path, GetParam().reason, view_);
  });
  // A report starting with "skip:" means the run could not be set up here, which is not a failure
  // of Save.
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(Snapshot(dir_.path()), before);
}

// PreviousSave gives a row an old file that must survive, so a save that deleted or shortened it
// before failing would show up in the snapshot.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, SaveFailureTest,
    ::testing::Values(SaveFailureCase{"MissingFolder", "none/Cluewright.sav", PreviousSave,
                                      NoRestriction, std::strerror(ENOENT)},
                      SaveFailureCase{"FolderWhereTheFileShouldBe", "Cluewright.sav",
                                      [](const fs::path& folder) {
                                        fs::create_directory(folder / "Cluewright.sav");
                                        // Gives the folder some content, which must still be there
                                        // after the refused save.
                                        WriteBytes(folder / "Cluewright.sav" / "inside", "x");
                                      },
                                      NoRestriction, std::strerror(EISDIR)},
                      // Replacing it would leave a plain file where the FIFO was.
                      SaveFailureCase{"FifoWhereTheFileShouldBe", "Cluewright.sav",
                                      [](const fs::path& folder) {
                                        ::mkfifo((folder / "Cluewright.sav").c_str(), 0644);
                                      },
                                      NoRestriction, "Not a regular file"},
                      // Made read-only by the user: refused even when the tests run as root.
                      SaveFailureCase{"ReadOnlyFile", "Cluewright.sav",
                                      [](const fs::path& folder) {
                                        // The old file must be written before its mode is changed,
                                        // since 0444 would stop an ordinary user from writing it.
                                        // Renaming a file over another needs write permission on
                                        // the folder and not on the old file, so Save has to look
                                        // at the file's own mode to refuse.
                                        PreviousSave(folder);
                                        fs::permissions(folder / "Cluewright.sav", fs::perms(0444));
                                      },
                                      NoRestriction, std::strerror(EACCES)},
                      SaveFailureCase{"WriteFailsHalfWay", "Cluewright.sav", PreviousSave,
                                      FileSizeLimitedTo100Bytes, std::strerror(EFBIG)}),
    [](const auto& row) { return std::string(row.param.name); });

// An installed copy run by an ordinary user: the program's folder is read-only and holds the
// save file of an earlier version.
class InstalledCopyTest : public ::testing::Test {
 protected:
  // The old save must be in place before the folder is locked. A load that wrongly reads the
  // program's folder then finds OLD CLUE and not an absent file.
  void SetUp() override {
    WriteBytes(path_, SaveFileOf({"OLD CLUE", "n", "e", "w"}));
    scene_.LockProgramFolder();
  }

  // Declared first because path_ and target_ are built from it. Unlike in PuzzleFileTest, the
  // target names a store root.
  StoreScene scene_;
  const std::string path_ = scene_ / "Cluewright.sav";
  const SaveTarget target_{path_, scene_.store_root()};
  RecordingView view_;
};

TEST_F(InstalledCopyTest, SaveGoesToTheStoreAndLoadReadsItBack) {
  const auto program_before = Snapshot(scene_.program());
  view_.SetClueText(u"AB");
  view_.SetLetterText(0, u"t");
  // The titles and the loaded puzzle are checked inside the call and come back as text; the files
  // are checked after it.
  const auto report = scene_.RunAsUser([&]() -> std::string {
    SavePuzzle(view_, target_);
    if (view_.title() != kTitleSaved) return "title not saved after Save";
    FieldPuzzleView loaded;
    LoadPuzzle(loaded, target_);
    // The program's folder still holds OLD CLUE with n for A, so reading that file ends here.
    if (loaded.GetClueText() != u"AB" || loaded.letter(0).text != u"t") return "loaded other";
    return loaded.title() == kTitleSaved ? "" : "title not saved after Load";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  const std::string copy = scene_.StoreCopy(path_);
  EXPECT_EQ(ReadBytes(copy), SaveFileOf({"AB", "t"}));
  EXPECT_EQ(Snapshot(fs::path(copy).parent_path()).size(), 1u);  // no temporary file left
  // The old save in the program's folder must not be touched, even though the puzzle was saved
  // under its path.
  EXPECT_EQ(Snapshot(scene_.program()), program_before);
}

TEST_F(InstalledCopyTest, LoadPrefersTheStoreCopy) {
  // The folders must exist before the copy can be written. From then on there are two saves, OLD
  // CLUE in the program's folder and MINE in the store, and Load has to pick the second.
  fs::create_directories(fs::path(scene_.StoreCopy(path_)).parent_path());
  WriteBytes(scene_.StoreCopy(path_), SaveFileOf({"MINE", "m"}));
  const auto report = scene_.RunAsUser([&]() -> std::string {
    LoadPuzzle(view_, target_);
    return view_.GetClueText() == u"MINE" && view_.letter(0).text == u"m" ? "" : "loaded other";
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
}

// SavePuzzle and LoadPuzzle both fit the command pointer, so one test body serves both. error is
// an errno value that the test turns into the expected text.
struct StoreFailureCase {
  const char* name;
  void (*command)(PuzzleView& view, const SaveTarget& target);
  void (*arrange)(const StoreScene& scene, const std::string& path);
  int error;
};

class StoreFailureTest : public InstalledCopyTest,
                         public ::testing::WithParamInterface<StoreFailureCase> {};

// The message must lead the user to the copy, not to the program's file that nobody touched.
TEST_P(StoreFailureTest, NamesTheStoreCopyAndLeavesThePuzzle) {
  // SetUp has already locked the program's folder by now, so arrange adds its obstacle to the home
  // or the store.
  GetParam().arrange(scene_, path_);
  view_.SetClueText(u"AB");
  view_.calls.clear();
  const auto program_before = Snapshot(scene_.program());
  const auto report = scene_.RunAsUser([&]() -> std::string {
    // The path expected in the error is the store copy's, although the command was given path_ in
    // its target.
    return FileErrorReport([&] { GetParam().command(view_, target_); }, scene_.StoreCopy(path_),
                           std::strerror(GetParam().error), view_);
  });
  if (report.starts_with("skip:")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(Snapshot(scene_.program()), program_before);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StoreFailureTest,
    ::testing::Values(StoreFailureCase{"SaveWhenTheStoreCannotBeMade", SavePuzzle,
                                       [](const StoreScene& scene, const std::string&) {
                                         // Without write permission on the home folder an ordinary
                                         // user cannot create the store there.
                                         fs::permissions(scene.home(), fs::perms(0555));
                                       },
                                       EACCES},
                      StoreFailureCase{"LoadOfAStoreCopyThatIsAFolder", LoadPuzzle,
                                       [](const StoreScene& scene, const std::string& path) {
                                         // Makes a folder at the copy's own path. Load must report
                                         // it and not fall back to the old save in the program's
                                         // folder.
                                         fs::create_directories(scene.StoreCopy(path));
                                       },
                                       EISDIR}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace cluewright
