#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "test_lexicon.h"

namespace cluewright::cli::testing {

// What one run of the command gave back.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the command's own entry point with these arguments and this standard input.
inline Outcome RunWith(const std::vector<std::string>& args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const std::vector<std::string_view> views(args.begin(), args.end());
  const int status = Run(views, {in, out, err}, test::TestWords());
  return {status, out.str(), err.str()};
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

}  // namespace cluewright::cli::testing
