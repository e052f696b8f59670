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

// The window's save file for runs that name none: a place no test makes, so that a run reaching
// for it by mistake fails instead of touching a real one.
inline const std::string kNoWindowSave = "/nonexistent/cluewright/Cluewright.sav";

inline platform::AppInfo TestApp() {
  return {"Cluewright", 4, 5, 6, "Copyright (C) 2026 Testers", "Test Company", "", "/nonexistent"};
}

// Runs the command's own entry point with these arguments, this standard input and this file as
// the window's save file.
inline Outcome RunWith(const std::vector<std::string>& args, const std::string& input = {},
                       const std::string& window_save = kNoWindowSave) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const std::vector<std::string_view> views(args.begin(), args.end());
  Services services{{in, out, err}, test::TestWords(), {window_save, ""}, TestApp()};
  const int status = Run(views, services);
  return {status, out.str(), err.str()};
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

}  // namespace cluewright::cli::testing
