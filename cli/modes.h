#pragma once

#include "app_info.h"
#include "arguments.h"
#include "cli.h"
#include "run_solver.h"
#include "save_target.h"

namespace cluewright::picture {
struct PictureReader;
}

// What the command does, one mode a run, chosen by its options from one table (modes.cpp).
namespace cluewright::cli {

// What a mode is handed: the run's streams, escaped where they need it, and the services.
struct Context {
  Streams& io;
  RunSolver& solver;
  const textfile::SaveTarget& window_save;  // for --from-save and --to-save without =FILE
  const platform::AppInfo& app;
  const picture::PictureReader* pictures;  // the installed reader when null
};

// Runs the first mode of the table that the arguments ask for. Returns the exit status; throws
// Stop for a refusal.
int RunMode(const Arguments& args, Context& context);

// Each mode, in its own file.
int RunHelp(const Arguments& args, Context& context);
int RunVersion(const Arguments& args, Context& context);
int RunShowClue(const Arguments& args, Context& context);
int RunFromImage(const Arguments& args, Context& context);
int RunBatch(const Arguments& args, Context& context);
int RunPattern(const Arguments& args, Context& context);
int RunCheck(const Arguments& args, Context& context);
int RunReveal(const Arguments& args, Context& context);
int RunSolve(const Arguments& args, Context& context);

}  // namespace cluewright::cli
