#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "app_info.h"
#include "cli.h"
#include "lexicon_file.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  cluewright::solver::LexiconOnDemand words(
      cluewright::solver::FindLexiconFile(cluewright::platform::CurrentApp().path));
  return cluewright::cli::Run(args, {std::cin, std::cout, std::cerr, isatty(2) == 1}, words);
}
