// The run's one Solver: each clue solved once, and the word data opened only for a solve.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "encipher.h"
#include "run_command.h"
#include "temp_folder.h"

namespace cluewright::cli::testing {
namespace {

using solver::testing::Encipher;

const std::string kBoat =
    Encipher("THE LIGHTHOUSE KEEPER PAINTED HIS BOAT BRIGHT YELLOW EVERY SPRING.");
const std::string kTin = Encipher("MY GRANDMOTHER KEEPS HER BUTTONS IN AN OLD COOKIE TIN.");

struct Counted {
  int status;
  std::size_t solves;
  std::string err;
};

// Services is built here because the count is read from its solver once Run has returned. The
// views point into args, which must therefore outlive the run. The caller supplies the word data,
// so a test can pass one whose file is missing.
Counted RunCounting(const std::vector<std::string>& args, solver::LexiconOnDemand& words) {
  std::istringstream in;
  std::ostringstream out, err;
  const std::vector<std::string_view> views(args.begin(), args.end());
  Services services{{in, out, err}, words, {kNoWindowSave, ""}, TestApp()};
  const int status = Run(views, services);
  return {status, services.solver.solves(), err.str()};
}

TEST(OneSolver, SolvesEachClueOnce) {
  const test::TempFolder folder;
  // The third row repeats the first clue, yet three solves are expected below: each row counts,
  // even a duplicate.
  const std::string batch = folder.Write(
      "quips.tsv", "a\t20\t" + kBoat + "\nb\t20\t" + kTin + "\nc\t20\t" + kBoat + "\n");
  const std::string saved = folder / "saved.sav";
  // The order of the rows matters: "to-save" writes the file that the next row reads.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::size_t solves;
  } cases[] = {
      {"solve", {kBoat}, 1},
      // The answer printed is the one saved: no second solve for the file.
      {"to-save", {"--to-save=" + saved, "--top", "3", kTin}, 1},
      {"from-save and to-save", {"--from-save=" + saved, "--to-save=" + saved}, 1},
      {"batch on threads", {"--batch", batch, "--jobs", "2"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Counted run = RunCounting(c.args, test::TestWords());
    EXPECT_EQ(run.status, kAnswered) << run.err;
    EXPECT_EQ(run.solves, c.solves);
  }
}

// The folder is empty, so lexicon.bin does not exist. Making the LexiconOnDemand must not fail by
// itself, and --help must succeed with it. The first solve is what meets the missing file and
// reports it by path.
TEST(OneSolver, OpensTheWordDataOnlyToSolve) {
  const test::TempFolder folder;
  solver::LexiconOnDemand missing(folder / "lexicon.bin");
  EXPECT_EQ(RunCounting({"--help"}, missing).status, kAnswered);
  const Counted solve = RunCounting({kBoat}, missing);
  EXPECT_EQ(solve.status, kUnreadable);
  EXPECT_EQ(solve.err,
            "cluewright-solve: " + (folder / "lexicon.bin") + ": No such file or directory\n");
}

}  // namespace
}  // namespace cluewright::cli::testing
