#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "clue_reading.h"
#include "solver.h"

namespace cluewright::cli {

// The command line, read: each option's value as given, the operands joined into the clue.
struct Arguments {
  solver::Options options;
  bool top_given = false;
  bool show_words = false;
  std::string clue;  // the operands, separated by spaces
  bool has_clue = false;
  std::string batch;
  int jobs = 0;  // threads for a batch; 0 for one a core
  std::string image;
  std::optional<picture::ClueReading> from_picture;  // the clue's reading, once taken
  bool show_clue = false;
  bool help = false;
  bool version = false;
  // Hints short of the answer, and the window's save file.
  std::optional<std::string> reveal;  // the count
  bool check = false;
  std::vector<std::string> guesses;  // each a --guess value
  std::optional<std::string> pattern;
  std::optional<std::string> from_save;  // empty: the window's save file
  std::optional<std::string> to_save;
};

// Reads the options' values and refuses options that cannot go together before anything is
// read; throws Stop.
Arguments ParseArguments(std::span<const std::string_view> args);

// The hints short of the answer and the save file: which go together. Throws Stop.
void CheckNudgeOptions(const Arguments& args);

// --reveal's count, 1 to 26. Throws Stop.
int RevealCount(const Arguments& args);

}  // namespace cluewright::cli
