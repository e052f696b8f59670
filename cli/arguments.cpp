/*
 * Turns the command line into an Arguments value and refuses bad values and combinations by
 * throwing Stop with kBadUsage. ParseArguments splits the line through ParseCommandLine, applies
 * each option with Take, joins the operands into the clue and then checks where the clue comes
 * from. CheckNudgeOptions and RevealCount are separate steps on the finished value: ParseArguments
 * calls neither, so it lets a bad --reveal count through and RevealCount refuses it.
 */
#include "arguments.h"

#include "cli.h"
#include "messages.h"
#include "options.h"

namespace cluewright::cli {
namespace {

// Both limits must fit the four digits that NumberUpTo accepts by default; a limit above 9999
// would need a larger `digits` as well.
constexpr int kMaxTop = 100;
constexpr int kMaxJobs = 1024;

// A number of at most `digits` digits from 1 to `most`; anything else (a sign included) is
// refused.
int NumberUpTo(const std::string& value, int most, const char* option, std::size_t digits = 4) {
  // The length is tested before std::stoi runs, so the conversion cannot overflow. Leading zeros
  // count as digits: "0100" gives 100, but "00100" is refused.
  const bool number = !value.empty() && value.size() <= digits &&
                      value.find_first_not_of("0123456789") == std::string::npos;
  // Text that is no number becomes 0, which lies below the range, so the one test that follows
  // refuses it too.
  const int n = number ? std::stoi(value) : 0;
  if (n < 1 || n > most) {
    throw Stop{kBadUsage,
               std::string(option) + " needs a number from 1 to " + std::to_string(most)};
  }
  return n;
}

std::string FileName(const std::string& value, const char* option) {
  if (value.empty()) throw Stop{kBadUsage, std::string(option) + " needs a file name"};
  return value;
}

// Called once for each option in the order given, so a repeated --top keeps its last value, while
// --guess collects them all.
void Take(const GivenOption& given, Arguments& a) {
  const std::string& value = given.value;
  switch (given.spec->id) {
    case Option::kHint:
      if (std::string error = solver::ParseHints(value, a.options.hints); !error.empty()) {
        throw Stop{kBadUsage, error};
      }
      return;
    case Option::kTop:
      a.options.top = NumberUpTo(value, kMaxTop, "--top");
      // Tells a typed --top from the default value, since NudgeOptionsError refuses only the typed
      // one.
      a.top_given = true;
      return;
    case Option::kJobs:
      a.jobs = NumberUpTo(value, kMaxJobs, "--jobs");
      return;
    case Option::kAllowSelf:
      a.options.allow_self = true;
      return;
    case Option::kNoBreaks:
      a.options.no_breaks = true;
      return;
    case Option::kShowWords:
      a.show_words = true;
      return;
    case Option::kBatch:
      a.batch = FileName(value, "--batch");
      return;
    case Option::kFromImage:
      a.image = FileName(value, "--from-image");
      return;
    case Option::kShowClue:
      a.show_clue = true;
      return;
    case Option::kReveal:
      a.reveal = value;
      return;
    case Option::kCheck:
      a.check = true;
      return;
    case Option::kGuess:
      a.guesses.push_back(value);
      return;
    case Option::kPattern:
      a.pattern = value;
      return;
    case Option::kFromSave:
      a.from_save = value;
      return;
    case Option::kToSave:
      a.to_save = value;
      return;
    case Option::kHelp:
      a.help = true;
      return;
    case Option::kVersion:
      a.version = true;
      return;
  }
}

// Needs the operands joined first, as that sets has_clue. An empty batch or image means not given,
// which holds because FileName refuses empty names; from_save and pattern are optionals, so even
// an empty value counts as given.
void CheckClueSources(const Arguments& a) {
  if (!a.batch.empty() && a.has_clue) {
    throw Stop{kBadUsage, "give either a clue or --batch, not both"};
  }
  if (!a.image.empty() && (a.has_clue || !a.batch.empty() || a.from_save || a.pattern)) {
    throw Stop{kBadUsage,
               "--from-image gives the clue: no other clue, --batch, --from-save or --pattern"};
  }
  if (a.show_clue && a.image.empty()) throw Stop{kBadUsage, "--show-clue needs --from-image"};
}

// The first refusal of these, in this order.
std::string NudgeOptionsError(const Arguments& a) {
  const int modes = (a.reveal ? 1 : 0) + (a.check ? 1 : 0) + (a.pattern ? 1 : 0);
  const bool nudged =
      a.reveal || a.check || !a.guesses.empty() || a.pattern || a.from_save || a.to_save;
  if (!a.batch.empty() && nudged) {
    return "--batch goes with none of --reveal, --check, --guess, --pattern, --from-save, "
           "--to-save";
  }
  if (modes > 1) return "choose one of --reveal, --check and --pattern";
  if (a.from_save && a.has_clue) return "give either a clue or --from-save, not both";
  if (a.pattern && a.has_clue) return "give either a clue or --pattern WORD, not both";
  if (a.to_save && (a.check || a.pattern)) {
    return "--to-save goes with solving or --reveal, not with --check or --pattern";
  }
  if (!a.guesses.empty() && !a.check && !a.reveal) {
    return "--guess goes with --check or --reveal (a known letter is a --hint)";
  }
  // A save file can stand in for typed guesses, so --check with --from-save passes without any
  // --guess.
  if (a.check && a.guesses.empty() && !a.from_save) {
    return "--check needs guesses: --guess C=P or --from-save";
  }
  if (a.top_given && (a.check || a.reveal)) return "--top goes with solving or --pattern";
  return {};
}

}  // namespace

Arguments ParseArguments(std::span<const std::string_view> args) {
  CommandLine line;
  if (std::string error = ParseCommandLine(args, line); !error.empty()) {
    throw Stop{kBadUsage, error};
  }
  Arguments parsed;
  for (const GivenOption& given : line.options) Take(given, parsed);
  for (const std::string& operand : line.operands) {
    // Tests has_clue rather than an empty clue, so an empty first operand still counts: "" and
    // "AB" give " AB".
    if (parsed.has_clue) parsed.clue += ' ';
    parsed.clue += operand;
    parsed.has_clue = true;
  }
  CheckClueSources(parsed);
  return parsed;
}

void CheckNudgeOptions(const Arguments& args) {
  if (std::string error = NudgeOptionsError(args); !error.empty()) throw Stop{kBadUsage, error};
}

// --reveal must have been given, as the optional is read without a test. With two digits at most,
// "07" is 7, "007" is refused for its length and "27" for its range.
int RevealCount(const Arguments& args) { return NumberUpTo(*args.reveal, 26, "--reveal", 2); }

}  // namespace cluewright::cli
