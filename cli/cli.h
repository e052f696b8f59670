#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "app_info.h"
#include "lexicon_file.h"
#include "run_solver.h"
#include "save_target.h"

namespace cluewright::picture {
struct PictureReader;
}

namespace cluewright::cli {

enum ExitStatus { kAnswered = 0, kNoAnswer = 1, kBadUsage = 2, kUnreadable = 3 };

struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool err_is_terminal = false;  // a progress bar only then
  // Control characters are escaped on a terminal, and always in messages.
  bool out_is_terminal = false;
};

// What a run is handed, built once by main as the window's composition root builds its own:
// the streams, the word data (opened only when something is solved) and the one Solver over it,
// the window's save file (--from-save and --to-save without =FILE) and the program's
// information (--version).
struct Services {
  Streams streams;
  solver::LexiconOnDemand& words;
  textfile::SaveTarget save_file;
  platform::AppInfo app;
  // Reads pictures for --from-image: the installed reader when null.
  const picture::PictureReader* pictures = nullptr;
  RunSolver solver{words};
};

// The whole program behind main(): arguments without the program name. A write to standard
// output or standard error that fails ends it with kUnreadable and, where it can, one line saying
// so.
int Run(std::span<const std::string_view> args, Services& services);

}  // namespace cluewright::cli
