/*
 * Solves a file of puzzles, one per line, and prints one tab-separated row for each. ReadPuzzles
 * parses and checks the whole file first; RunBatch then hands the list to SolveInOrder, whose
 * solve step times each puzzle and whose second callback prints the row, updates the status and
 * draws the progress bar. The list stays unchanged while threads work, so they can read it without
 * locks.
 */
#include <algorithm>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <thread>

#include "clue_source.h"
#include "messages.h"
#include "modes.h"
#include "regular_file.h"
#include "solve_in_order.h"

namespace cluewright::cli {
namespace {

// Far beyond any list of puzzles; each puzzle's clue has the clue limit too.
constexpr std::size_t kMaxBatchBytes = std::size_t{64} << 20;

struct Puzzle {
  std::string id;
  std::u16string clue;
  solver::Options options;
};

// Every line is checked before any is solved, so bad input yields no partial output.
std::vector<Puzzle> ReadPuzzles(const Arguments& args) {
  std::string contents = textfile::ReadRegularFile(args.batch, kMaxBatchBytes);
  // A byte-order mark is no part of the first id.
  if (contents.starts_with("\xEF\xBB\xBF")) contents.erase(0, 3);
  std::vector<Puzzle> puzzles;
  std::istringstream lines(std::move(contents));
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Blank lines are skipped but still counted, so messages give the line number an editor shows.
    if (line.empty() || line == "\r") continue;
    auto fail = [&](const std::string& message) {
      return Stop{kBadUsage, args.batch + ": line " + std::to_string(number) + ": " + message};
    };
    solver::BatchLine columns;
    if (std::string error = solver::ParseBatchLine(line, columns); !error.empty()) {
      throw fail(error);
    }
    // Each puzzle starts from its own copy of the common options, so a hint from one line never
    // reaches the next.
    Puzzle p{std::string(columns.id), {}, args.options};
    p.options.top = BoundedTop(p.options.top, columns.cipher.size());
    // An empty hint column, or one of spaces only, means no hint.
    if (columns.hint.find_first_not_of(" ") != std::string_view::npos) {
      if (std::string error = solver::ParseHints(columns.hint, p.options.hints); !error.empty()) {
        throw fail(error);
      }
    }
    // Comes after the hint column is parsed, because the clue is checked against those hints too.
    if (std::string error = DecodeClue(columns.cipher, p.options, p.clue); !error.empty()) {
      throw fail(error);
    }
    puzzles.push_back(std::move(p));
  }
  return puzzles;
}

void PrintLine(const Puzzle& puzzle, const Solved& solved, std::ostream& out) {
  const solver::Result& result = solved.result;
  // Without an answer the second field stays empty, so certainty and milliseconds keep their
  // columns. Further answers follow at the end, as their number varies.
  out << puzzle.id << '\t'
      << (result.answers.empty() ? std::string() : solver::EncodeUtf8(result.answers[0].text))
      << '\t' << (result.certain ? "certain" : "unsure") << '\t' << std::fixed
      << std::setprecision(1) << solved.milliseconds;
  for (std::size_t k = 1; k < result.answers.size(); ++k) {
    out << '\t' << solver::EncodeUtf8(result.answers[k].text);
  }
  out << '\n';
}

void ShowProgress(std::ostream& err, std::size_t done, std::size_t total) {
  constexpr int kWidth = 40;
  // With 3 of 8 done, 40 * 3 / 8 gives 15 marks and 25 spaces. The total must not be zero;
  // RunBatch calls this only after a puzzle is solved.
  const int filled = static_cast<int>(kWidth * done / total);
  err << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << done
      << '/' << total << std::flush;
  if (done == total) err << '\n';
}

}  // namespace

int RunBatch(const Arguments& args, Context& context) {
  const std::vector<Puzzle> puzzles = ReadPuzzles(args);
  // hardware_concurrency may return 0 when the number is unknown, hence the floor of one job.
  const int jobs = args.jobs > 0
                       ? args.jobs
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Opened before any thread starts, so that word data that cannot be read is said once.
  context.solver.Get();
  Streams& io = context.io;
  int status = kAnswered;
  auto solve = [&](std::size_t i) {
    const auto start = std::chrono::steady_clock::now();
    Solved solved{context.solver.Solve(puzzles[i].clue, puzzles[i].options)};
    solved.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return solved;
  };
  // This callback writes to the streams and to status without a lock and takes i + 1 as the number
  // done, so it depends on being called one at a time and in index order.
  SolveInOrder(puzzles.size(), jobs, solve, [&](std::size_t i, const Solved& solved) {
    PrintLine(puzzles[i], solved, io.out);
    // One puzzle without an answer settles the exit status; later answers do not reset it.
    if (solved.result.answers.empty()) status = kNoAnswer;
    if (io.err_is_terminal) ShowProgress(io.err, i + 1, puzzles.size());
  });
  return status;
}

}  // namespace cluewright::cli
