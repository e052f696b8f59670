#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The command line's options: one table that the parser, --help and the manual page's test read.
namespace cluewright::cli {

enum class Option {
  kHint,
  kTop,
  kAllowSelf,
  kNoBreaks,
  kShowWords,
  kBatch,
  kJobs,
  kFromImage,
  kShowClue,
  kReveal,
  kCheck,
  kGuess,
  kPattern,
  kFromSave,
  kToSave,
  kHelp,
  kVersion
};

// A file that may be left out is given only as --name=FILE: a next argument is never taken for
// it, so "--to-save CLUE" saves the clue to the window's file.
enum class Takes { kNothing, kValue, kOptionalFile };

struct OptionSpec {
  Option id;
  std::string_view name;  // without the leading "--"
  char short_name;        // '\0' for none
  Takes takes;
  std::string_view value;  // the value's name in the help: "N", "C=P", "FILE"
  std::string_view help;   // its lines, separated by '\n'
  std::string_view group;  // the heading it is shown under
};

std::span<const OptionSpec> OptionTable();

// The text of --help.
std::string UsageText();

struct GivenOption {
  const OptionSpec* spec;
  std::string value;  // empty when none was given
};

struct CommandLine {
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> operands;
};

// Splits the arguments as getopt_long does, options and operands in any order, "--" ending the
// options, but without taking a next argument for an optional file. Returns the message for an
// unknown option, a missing or unwanted value, or an empty one.
std::string ParseCommandLine(std::span<const std::string_view> args, CommandLine& parsed);

}  // namespace cluewright::cli
