/*
 * Builds the streams, word data, save target and program information, hands them to cli::Run and
 * returns its status. The word data is declared before services, which refers to it and so must
 * not outlive it.
 */
#include <unistd.h>

#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "app_info.h"
#include "cli.h"
#include "lexicon_file.h"
#include "messages.h"
#include "puzzle_save_target.h"

int main(int argc, char** argv) {
  using namespace cluewright;
  // Has to come before the first use of the standard streams.
  std::ios::sync_with_stdio(false);
  try {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const platform::AppInfo app = platform::CurrentApp();
    solver::LexiconOnDemand words(solver::FindLexiconFile(app.path));
    cli::Services services{{std::cin, std::cout, std::cerr, isatty(2) == 1, isatty(1) == 1},
                           words,
                           PuzzleSaveTarget(app),
                           app};
    return cli::Run(args, services);
  } catch (const std::bad_alloc&) {
    std::cerr << cli::kName << ": out of memory\n";
    return cli::kUnreadable;
  }
}
