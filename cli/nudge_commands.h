#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli.h"
#include "lexicon_file.h"
#include "save_target.h"
#include "solver.h"

namespace cluewright::cli {

// The options for hints short of the answer and for the window's save file, as given.
struct NudgeRequest {
  std::optional<std::string> reveal;  // the count
  bool check = false;
  std::vector<std::string> guesses;  // each a --guess value
  std::optional<std::string> pattern;
  std::optional<std::string> from_save;  // empty: the window's save file
  std::optional<std::string> to_save;
  bool top_given = false;

  bool Wanted() const {
    return reveal || check || !guesses.empty() || pattern || from_save || to_save;
  }
};

// What the rest of the command line gave.
struct PlainArguments {
  solver::Options options;
  const std::string* clue = nullptr;  // nullptr: read standard input
  bool batch = false;
  solver::LexiconOnDemand* words = nullptr;
  const textfile::SaveTarget* window_save = nullptr;  // for --from-save and --to-save alone
};

// Prints the ordinary answer for a clue (UTF-8) and returns the exit status.
using PrintAnswer = std::function<int(const std::string& clue, const solver::Options& options)>;

int RunNudges(const NudgeRequest& request, const PlainArguments& plain, Streams& io,
              const PrintAnswer& print_answer);

}  // namespace cluewright::cli
