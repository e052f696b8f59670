#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return cluewright::cli::Run(args, {std::cin, std::cout, std::cerr, isatty(2) == 1});
}
