#include "cli.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app_info.h"
#include "file_error.h"
#include "input.h"
#include "lexicon_file.h"
#include "nudge_commands.h"
#include "picture_reader.h"
#include "solver.h"

namespace cluewright::cli {
namespace {

using solver::Options;
using solver::Result;

constexpr int kMaxTop = 100;
// Input sizes that keep memory bounded; far beyond any puzzle or list of puzzles.
constexpr std::size_t kMaxClueBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxBatchBytes = std::size_t{64} << 20;
constexpr char kName[] = "cluewright-solve";

constexpr char kUsage[] =
    "Usage: cluewright-solve [OPTIONS] [CLUE]\n"
    "Answers a cryptoquip: a sentence enciphered by one letter substitution.\n"
    "CLUE is the enciphered text; without it the clue is read from standard input (UTF-8).\n"
    "Prints the answer, the key (cipher letter=plain letter) and 'certain' or 'unsure'.\n"
    "\n"
    "Options:\n"
    "  --hint C=P      cipher letter C stands for plain letter P (repeatable; C=P,D=Q)\n"
    "  --top N         the N best distinct answers, ranked, each with its score\n"
    "  --allow-self    a letter may stand for itself\n"
    "  --batch FILE    one puzzle a line: id<TAB>letters<TAB>cipher<TAB>hint; prints\n"
    "                  id<TAB>answer<TAB>certain|unsure<TAB>milliseconds\n"
    "  --from-image FILE  the clue and the hint line read off a picture of the\n"
    "                  puzzle (PNG, JPEG, TIFF, ...); every other option applies\n"
    "  --show-clue     with --from-image: print what was read instead of solving,\n"
    "                  the clue on line 1 and the hint as C=P (or nothing) on line 2\n"
    "\n"
    "Hints short of the answer:\n"
    "  --reveal N      only the N letters the solver is surest of, as Q=t lines,\n"
    "                  none you have right already (fewer if fewer are sure)\n"
    "  --check         which guesses are wrong, without the right letters; only\n"
    "                  once the answer is certain\n"
    "  --guess C=P     your guess for cipher letter C (repeatable), for --check\n"
    "                  and --reveal\n"
    "  --pattern WORD  dictionary words with the letter pattern of cipher word\n"
    "                  WORD, most common first, at most --top N (20);\n"
    "                  --hint and --allow-self apply\n"
    "\n"
    "The window's save file; without FILE, Cluewright.sav beside the program (or\n"
    "your own copy when that folder is not writable). Give a clue before these:\n"
    "  --from-save [FILE]  the clue and your guesses from it; solving counts the\n"
    "                      guesses as hints\n"
    "  --to-save [FILE]    write the answer's letters into it (with --reveal,\n"
    "                      your guesses and the revealed ones) for File > Load\n"
    "\n"
    "  --help          show this text\n"
    "  --version       show the program's version\n"
    "\n"
    "Exit status: 0 answered, 1 no answer fits the hints, 2 bad usage or input,\n"
    "3 a file could not be read or written. --reveal gives 1 when no letter is\n"
    "sure enough; --from-image gives 1 when the picture holds no clue text and 3\n"
    "when it cannot be read.\n";

struct Arguments {
  Options options;
  std::vector<std::string> hint_texts;
  std::string clue;
  bool has_clue = false;
  std::string batch;
  std::string image;
  bool show_clue = false;
  bool help = false;
  bool version = false;
  NudgeRequest nudge;
};

struct Failure {
  int status;
  std::string message;
};

// Parses the command line; returns a failure message or an empty one.
Failure ParseArguments(std::span<const std::string_view> args, Arguments& parsed) {
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (options_done || !arg.starts_with("--") || arg == "--") {
      if (arg == "--" && !options_done) {
        options_done = true;
        continue;
      }
      if (parsed.has_clue) parsed.clue += ' ';
      parsed.clue += arg;
      parsed.has_clue = true;
      continue;
    }
    std::string_view value;
    bool has_value = false;
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_value = true;
    }
    const bool wants_value = arg == "--hint" || arg == "--top" || arg == "--batch" ||
                             arg == "--reveal" || arg == "--guess" || arg == "--pattern" ||
                             arg == "--from-image";
    // A save file is optional: the next argument names it unless it is an option.
    const bool may_take_file = arg == "--from-save" || arg == "--to-save";
    if (wants_value && !has_value) {
      if (i + 1 >= args.size()) return {kBadUsage, std::string(arg) + " needs a value"};
      value = args[++i];
    } else if (may_take_file && !has_value) {
      if (i + 1 < args.size() && !args[i + 1].starts_with("-")) value = args[++i];
    } else if (!wants_value && !may_take_file && has_value) {
      return {kBadUsage, std::string(arg) + " takes no value"};
    }
    if (arg == "--hint") {
      if (std::string error = solver::ParseHints(value, parsed.options.hints); !error.empty()) {
        return {kBadUsage, error};
      }
    } else if (arg == "--top") {
      int n = 0;
      const bool digits = !value.empty() && value.size() <= 3 &&
                          value.find_first_not_of("0123456789") == std::string_view::npos;
      if (digits) n = std::stoi(std::string(value));
      if (n < 1 || n > kMaxTop) {
        return {kBadUsage, "--top needs a number from 1 to " + std::to_string(kMaxTop)};
      }
      parsed.options.top = n;
      parsed.nudge.top_given = true;
    } else if (arg == "--batch") {
      parsed.batch = value;
    } else if (arg == "--reveal") {
      parsed.nudge.reveal = value;
    } else if (arg == "--check") {
      parsed.nudge.check = true;
    } else if (arg == "--guess") {
      parsed.nudge.guesses.emplace_back(value);
    } else if (arg == "--pattern") {
      parsed.nudge.pattern = value;
    } else if (arg == "--from-save") {
      parsed.nudge.from_save = value;
    } else if (arg == "--to-save") {
      parsed.nudge.to_save = value;
    } else if (arg == "--from-image") {
      if (value.empty()) return {kBadUsage, "--from-image needs a file name"};
      parsed.image = value;
    } else if (arg == "--show-clue") {
      parsed.show_clue = true;
    } else if (arg == "--allow-self") {
      parsed.options.allow_self = true;
    } else if (arg == "--help") {
      parsed.help = true;
    } else if (arg == "--version") {
      parsed.version = true;
    } else {
      return {kBadUsage, "unknown option " + std::string(arg) + " (see --help)"};
    }
  }
  if (!parsed.batch.empty() && parsed.has_clue) {
    return {kBadUsage, "give either a clue or --batch, not both"};
  }
  if (!parsed.image.empty() && (parsed.has_clue || !parsed.batch.empty() ||
                                parsed.nudge.from_save || parsed.nudge.pattern)) {
    return {kBadUsage,
            "--from-image gives the clue: no other clue, --batch, --from-save or --pattern"};
  }
  if (parsed.show_clue && parsed.image.empty()) {
    return {kBadUsage, "--show-clue needs --from-image"};
  }
  return {0, {}};
}

// Decodes and checks one clue with its hints; a failure message names what is wrong.
std::string PrepareClue(std::string_view bytes, const Options& options, std::u16string& clue) {
  if (const auto bad = solver::DecodeUtf8(bytes, clue)) {
    return "invalid UTF-8 at byte " + std::to_string(*bad + 1) + " of the clue";
  }
  if (solver::ClueLetters(clue) == 0) return "the clue has no letters";
  return solver::CheckHints(clue, options);
}

std::string KeyText(std::u16string_view clue, const solver::Key& key) {
  std::string text;
  const std::uint32_t letters = solver::ClueLetters(clue);
  for (int i = 0; i < 26; ++i) {
    if (!(letters >> i & 1)) continue;
    if (!text.empty()) text += ' ';
    text += static_cast<char>('A' + i);
    text += '=';
    text += key[i] < 0 ? '_' : static_cast<char>('A' + key[i]);
  }
  return text;
}

std::string ScoreText(double score) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(2) << score;
  return s.str();
}

int SolveOne(const Arguments& args, std::string bytes, Streams& io,
             solver::LexiconOnDemand& words) {
  if (!args.has_clue) {
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  }
  std::u16string clue;
  if (std::string error = PrepareClue(bytes, args.options, clue); !error.empty()) {
    io.err << kName << ": " << error << '\n';
    return kBadUsage;
  }
  const Result result = solver::Solver(words.Get()).Solve(clue, args.options);
  if (result.answers.empty()) {
    io.err << kName << ": "
           << (args.options.hints.empty() ? "no reading of the clue has a dictionary word"
                                          : "no answer fits the hints")
           << '\n';
    return kNoAnswer;
  }
  if (args.options.top > 1) {
    for (std::size_t i = 0; i < result.answers.size(); ++i) {
      io.out << i + 1 << '\t' << ScoreText(result.answers[i].score) << '\t'
             << solver::EncodeUtf8(result.answers[i].text) << '\n';
    }
  } else {
    io.out << solver::EncodeUtf8(result.answers[0].text) << '\n';
  }
  io.out << KeyText(clue, result.answers[0].key) << '\n'
         << (result.certain ? "certain" : "unsure") << '\n';
  return kAnswered;
}

struct Puzzle {
  std::string id;
  std::u16string clue;
  Options options;
};

void ShowProgress(Streams& io, std::size_t done, std::size_t total) {
  constexpr int kWidth = 40;
  const int filled = static_cast<int>(kWidth * done / total);
  io.err << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << done
         << '/' << total << std::flush;
  if (done == total) io.err << '\n';
}

// The whole file, or the system's reason why not (a folder fails here too, on reading).
// Reads at most `limit` + 1 bytes, so that a caller can tell a file that is too long.
int ReadFile(const std::string& path, std::size_t limit, std::string& contents) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return errno;
  char buffer[1 << 16];
  std::size_t got;
  while (contents.size() <= limit && (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
    contents.append(buffer, got);
  }
  const int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  return error;
}

int SolveBatch(const Arguments& args, Streams& io, solver::LexiconOnDemand& words) {
  std::string contents;
  if (const int error = ReadFile(args.batch, kMaxBatchBytes, contents); error != 0) {
    io.err << kName << ": " << args.batch << ": " << std::strerror(error) << '\n';
    return kUnreadable;
  }
  if (contents.size() > kMaxBatchBytes) {
    io.err << kName << ": " << args.batch << ": longer than " << kMaxBatchBytes / (1 << 20)
           << " MiB\n";
    return kBadUsage;
  }
  // Every line is checked before any is solved, so bad input yields no partial output.
  std::vector<Puzzle> puzzles;
  std::istringstream lines(std::move(contents));
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line == "\r") continue;
    auto fail = [&](const std::string& message) {
      io.err << kName << ": " << args.batch << ": line " << number << ": " << message << '\n';
      return kBadUsage;
    };
    solver::BatchLine columns;
    if (std::string error = solver::ParseBatchLine(line, columns); !error.empty()) {
      return fail(error);
    }
    Puzzle p{std::string(columns.id), {}, args.options};
    const std::string_view hint = columns.hint;
    if (hint.find_first_not_of(" ") != std::string_view::npos) {
      if (std::string error = solver::ParseHints(hint, p.options.hints); !error.empty()) {
        return fail(error);
      }
    }
    if (std::string error = PrepareClue(columns.cipher, p.options, p.clue); !error.empty()) {
      return fail(error);
    }
    puzzles.push_back(std::move(p));
  }
  const solver::Solver solve(words.Get());
  int status = kAnswered;
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    const Result result = solve.Solve(puzzles[i].clue, puzzles[i].options);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    io.out << puzzles[i].id << '\t'
           << (result.answers.empty() ? std::string() : solver::EncodeUtf8(result.answers[0].text))
           << '\t' << (result.certain ? "certain" : "unsure") << '\t' << std::fixed
           << std::setprecision(1) << took.count();
    for (std::size_t k = 1; k < result.answers.size(); ++k) {
      io.out << '\t' << solver::EncodeUtf8(result.answers[k].text);
    }
    io.out << '\n';
    if (result.answers.empty()) status = kNoAnswer;
    if (io.err_is_terminal) ShowProgress(io, i + 1, puzzles.size());
  }
  io.out.flush();
  return status;
}

// The clue and the hint off the picture into the arguments, as if typed; the hint only when the
// user gave none for either of its letters. A status other than kAnswered ends the run.
int TakePicture(Arguments& parsed, Streams& streams, const picture::PictureReader& reader) {
  const auto result = picture::ReadPicture(reader, parsed.image);
  if (result.status != picture::ReadStatus::kRead) {
    streams.err << kName << ": " << result.message << '\n';
    return result.status == picture::ReadStatus::kNoText ? kNoAnswer : kUnreadable;
  }
  const auto& reading = result.reading;
  std::string hint;
  if (reading.hint) hint = std::string{reading.hint->cipher, '=', reading.hint->plain};
  if (parsed.show_clue) {
    streams.out << reading.clue << '\n' << hint << '\n';
    return kAnswered;
  }
  parsed.clue = reading.clue;
  parsed.has_clue = true;
  std::vector<solver::Hint> read;
  if (!hint.empty() && solver::ParseHints(hint, read).empty()) {
    const bool named = std::any_of(
        parsed.options.hints.begin(), parsed.options.hints.end(), [&](const solver::Hint& given) {
          return given.cipher == read[0].cipher || given.plain == read[0].plain;
        });
    if (!named) parsed.options.hints.push_back(read[0]);
  }
  return kAnswered;
}

int RunParsed(const Arguments& parsed, Streams& streams, solver::LexiconOnDemand& words) {
  if (parsed.help) {
    streams.out << kUsage;
    return kAnswered;
  }
  if (parsed.version) {
    const platform::AppInfo app = platform::CurrentApp();
    streams.out << kName << " (" << app.title << ") " << app.VersionText() << '\n'
                << app.copyright << '\n'
                << app.company << '\n';
    return kAnswered;
  }
  if (parsed.nudge.Wanted()) {
    return RunNudges(
        parsed.nudge,
        {parsed.options, parsed.has_clue ? &parsed.clue : nullptr, !parsed.batch.empty(), &words},
        streams, [&](const std::string& clue, const Options& options) {
          Arguments one = parsed;
          one.options = options;
          one.has_clue = true;
          return SolveOne(one, clue, streams, words);
        });
  }
  if (!parsed.batch.empty()) return SolveBatch(parsed, streams, words);
  if (parsed.has_clue) return SolveOne(parsed, parsed.clue, streams, words);
  std::string input(kMaxClueBytes + 1, '\0');
  streams.in.read(input.data(), static_cast<std::streamsize>(input.size()));
  input.resize(static_cast<std::size_t>(streams.in.gcount()));
  if (input.size() > kMaxClueBytes) {
    streams.err << kName << ": the clue is longer than " << kMaxClueBytes / (1 << 20) << " MiB\n";
    return kBadUsage;
  }
  return SolveOne(parsed, std::move(input), streams, words);
}

}  // namespace

int Run(std::span<const std::string_view> args, Streams streams, solver::LexiconOnDemand& words,
        const picture::PictureReader* pictures) {
  Arguments parsed;
  if (const Failure f = ParseArguments(args, parsed); f.status != 0) {
    streams.err << kName << ": " << f.message << '\n';
    return f.status;
  }
  if (!parsed.image.empty() && !parsed.help && !parsed.version) {
    const int status =
        TakePicture(parsed, streams, pictures ? *pictures : picture::DefaultPictureReader());
    if (status != kAnswered || parsed.show_clue) return status;
  }
  try {
    return RunParsed(parsed, streams, words);
  } catch (const textfile::FileError& e) {
    streams.err << kName << ": " << e.what() << '\n';
    return kUnreadable;
  }
}

}  // namespace cluewright::cli
