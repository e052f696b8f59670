/*
 * Takes the solver's command line from arguments to exit status: it answers one clue, a batch file
 * or a clue read off a picture, or hands the request to RunNudges. Run wraps the streams,
 * RunGuarded parses the arguments and turns standard exceptions into messages, and RunParsed picks
 * the one mode to run. A picture is read before that choice, because TakePicture fills in the clue
 * as if it had been typed. Batch puzzles are solved on several threads that share state under one
 * mutex, while output stays on the calling thread. CheckWritten comes last, since a failed write
 * changes the status.
 */
#include "cli.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_info.h"
#include "escaping_buffer.h"
#include "file_error.h"
#include "input.h"
#include "lexicon_file.h"
#include "nudge_commands.h"
#include "options.h"
#include "picture_reader.h"
#include "puzzle_file.h"
#include "regular_file.h"
#include "solver.h"

namespace cluewright::cli {
namespace {

using solver::Options;
using solver::Result;

// Both limits must stay within the four digits that SmallNumber reads; a larger one could never be
// reached.
constexpr int kMaxTop = 100;
constexpr int kMaxJobs = 1024;
// Far beyond any list of puzzles; each puzzle's clue has the clue limit too.
constexpr std::size_t kMaxBatchBytes = std::size_t{64} << 20;
// What --top may print for one clue: 100 answers of an ordinary clue, fewer of a long one, whose
// every answer is as long as the clue.
constexpr std::size_t kMaxAnswerBytes = std::size_t{16} << 20;
constexpr char kName[] = "cluewright-solve";

// Filled by ParseArguments and, for a picture, completed by TakePicture. An empty batch or image
// means the option was not given, which is why empty file names are refused during parsing.
struct Arguments {
  Options options;
  std::vector<std::string> hint_texts;
  std::string clue;
  bool has_clue = false;
  std::string batch;
  int jobs = 0;  // threads for a batch; 0 for one a core
  std::string image;
  std::optional<picture::ClueReading> from_picture;  // the clue's reading, once taken
  bool show_clue = false;
  bool help = false;
  bool version = false;
  NudgeRequest nudge;
};

// A status of 0 means success, and RunGuarded tests the status, not the message.
struct Failure {
  int status;
  std::string message;
};

// The value of up to four digits, or 0 for anything else (a sign included).
int SmallNumber(const std::string& value) {
  // Four digits keep std::stoi at 9999 or less, so it can neither overflow nor throw. "0" and
  // malformed text both give 0, which the callers refuse with their n < 1 test.
  const bool digits = !value.empty() && value.size() <= 4 &&
                      value.find_first_not_of("0123456789") == std::string::npos;
  return digits ? std::stoi(value) : 0;
}

// Reads the options' values; returns a failure message or an empty one.
Failure ParseArguments(std::span<const std::string_view> args, Arguments& parsed) {
  // Options are applied in the order given, so a repeated --jobs keeps its last value. The tests
  // on combinations wait until all options and operands are in, which makes them independent of
  // the order typed.
  CommandLine line;
  if (std::string error = ParseCommandLine(args, line); !error.empty()) {
    return {kBadUsage, error};
  }
  for (const GivenOption& given : line.options) {
    const std::string& value = given.value;
    switch (given.spec->id) {
      case Option::kHint:
        if (std::string error = solver::ParseHints(value, parsed.options.hints); !error.empty()) {
          return {kBadUsage, error};
        }
        break;
      case Option::kTop: {
        const int n = SmallNumber(value);
        if (n < 1 || n > kMaxTop) {
          return {kBadUsage, "--top needs a number from 1 to " + std::to_string(kMaxTop)};
        }
        parsed.options.top = n;
        // Records that --top was typed, which options.top alone cannot show once it holds a
        // default.
        parsed.nudge.top_given = true;
        break;
      }
      case Option::kJobs: {
        const int n = SmallNumber(value);
        if (n < 1 || n > kMaxJobs) {
          return {kBadUsage, "--jobs needs a number from 1 to " + std::to_string(kMaxJobs)};
        }
        parsed.jobs = n;
        break;
      }
      case Option::kAllowSelf:
        parsed.options.allow_self = true;
        break;
      case Option::kBatch:
        if (value.empty()) return {kBadUsage, "--batch needs a file name"};
        parsed.batch = value;
        break;
      case Option::kFromImage:
        if (value.empty()) return {kBadUsage, "--from-image needs a file name"};
        parsed.image = value;
        break;
      case Option::kShowClue:
        parsed.show_clue = true;
        break;
      case Option::kReveal:
        parsed.nudge.reveal = value;
        break;
      case Option::kCheck:
        parsed.nudge.check = true;
        break;
      case Option::kGuess:
        parsed.nudge.guesses.push_back(value);
        break;
      case Option::kPattern:
        parsed.nudge.pattern = value;
        break;
      case Option::kFromSave:
        parsed.nudge.from_save = value;
        break;
      case Option::kToSave:
        parsed.nudge.to_save = value;
        break;
      case Option::kHelp:
        parsed.help = true;
        break;
      case Option::kVersion:
        parsed.version = true;
        break;
    }
  }
  for (const std::string& operand : line.operands) {
    // Separates operands by has_clue, not by whether the text is empty: "AB" and "CD" give "AB
    // CD". An empty operand also counts as a clue, so RunParsed will not go on to read standard
    // input.
    if (parsed.has_clue) parsed.clue += ' ';
    parsed.clue += operand;
    parsed.has_clue = true;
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

std::string ClueTooLong() {
  return "the clue is longer than " + std::to_string(kMaxClueBytes >> 20) + " MiB";
}

// How many answers --top may have for a clue of this many bytes: at least one.
int BoundedTop(int top, std::size_t clue_bytes) {
  // The byte allowance is divided by the clue's length: a clue of 1 MiB may have 16 answers, one
  // of 100 bytes 167772, so there a --top of 100 stands. The inner max prevents division by zero,
  // as SolveBatch calls this before PrepareClue has looked at the clue.
  const std::size_t most =
      std::max<std::size_t>(1, kMaxAnswerBytes / std::max<std::size_t>(clue_bytes, 1));
  // The smaller value is never above top, so it fits an int again.
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(top), most));
}

// Decodes and checks one clue with its hints; a failure message names what is wrong.
std::string PrepareClue(std::string_view bytes, const Options& options, std::u16string& clue) {
  // The order matters: size is tested before the work of decoding, and letters and hints can only
  // be checked on decoded text. An empty result means the clue is ready to solve.
  if (bytes.size() > kMaxClueBytes) return ClueTooLong();
  if (const auto bad = solver::DecodeUtf8(bytes, clue)) {
    // The decoder's offset counts from 0 and the message from 1, so a bad first byte is reported
    // as byte 1.
    return "invalid UTF-8 at byte " + std::to_string(*bad + 1) + " of the clue";
  }
  if (solver::ClueLetters(clue) == 0) return "the clue has no letters";
  return solver::CheckHints(clue, options);
}

std::string KeyText(std::u16string_view clue, const solver::Key& key) {
  std::string text;
  // Bit i stands for the letter 'A' + i, and letters absent from the clue are left out. A clue
  // with only A and C, where key[0] is 19 and key[2] is negative, gives "A=T C=_".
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

// Solves and prints one clue, whether typed, read from standard input, taken off a picture or
// passed on by RunNudges. The answers come first, then the best answer's key, then "certain" or
// "unsure".
int SolveOne(const Arguments& args, std::string bytes, Streams& io,
             solver::LexiconOnDemand& words) {
  // Without has_clue the bytes came from standard input, where the final line end belongs to the
  // input and not to the clue. A typed clue is left as it is.
  if (!args.has_clue) {
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  }
  std::u16string clue;
  if (std::string error = PrepareClue(bytes, args.options, clue); !error.empty()) {
    io.err << kName << ": " << error << '\n';
    return kBadUsage;
  }
  Options options = args.options;
  options.top = BoundedTop(options.top, bytes.size());
  // Compares with the original request, so the notice appears only when the size limit really
  // lowered it, and goes to standard error to keep the answers' output unchanged.
  if (options.top < args.options.top) {
    io.err << kName << ": only the " << options.top
           << " best answers: more of a clue this long would print over " << (kMaxAnswerBytes >> 20)
           << " MiB\n";
  }
  const Result result = solver::Solver(words.Get()).Solve(clue, options);
  if (result.answers.empty()) {
    io.err << kName << ": "
           << (args.options.hints.empty() ? "no reading of the clue has a dictionary word"
                                          : "no answer fits the hints")
           << '\n';
    return kNoAnswer;
  }
  // The layout follows what was asked for, not what the limit left: a --top of 50 cut to 1 still
  // prints a numbered line with its score, so a reader of the output sees one format.
  if (options.top > 1 || args.options.top > 1) {
    for (std::size_t i = 0; i < result.answers.size(); ++i) {
      io.out << i + 1 << '\t' << ScoreText(result.answers[i].score) << '\t'
             << solver::EncodeUtf8(result.answers[i].text) << '\n';
    }
  } else {
    io.out << solver::EncodeUtf8(result.answers[0].text) << '\n';
  }
  // A clue off a picture needs two certainties, the solver's and that of the reading itself. The
  // reading is judged only when the solver is already certain.
  const bool certain =
      result.certain &&
      (!args.from_picture ||
       picture::SureOfReading(*args.from_picture, solver::EncodeUtf8(result.answers[0].text),
                              solver::DictionaryWords(words)));
  io.out << KeyText(clue, result.answers[0].key) << '\n'
         << (certain ? "certain" : "unsure") << '\n';
  return kAnswered;
}

// Each puzzle owns a copy of the options, because its line's hint and its clue's length change
// them for that puzzle alone.
struct Puzzle {
  std::string id;
  std::u16string clue;
  Options options;
};

void ShowProgress(Streams& io, std::size_t done, std::size_t total) {
  constexpr int kWidth = 40;
  // Total must not be 0 and done must not exceed it, or the division or the padding width would
  // fail. For 3 of 8, 40 * 3 / 8 gives 15 marks and 25 spaces.
  const int filled = static_cast<int>(kWidth * done / total);
  // The carriage return goes back to the start of the line, so each call draws over the last; the
  // line is ended only when all are done.
  io.err << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << done
         << '/' << total << std::flush;
  if (done == total) io.err << '\n';
}

struct Solved {
  Result result;
  double milliseconds = 0;
};

// Solves the puzzles on `jobs` threads and hands each to `emit`, on this thread, in input order
// as soon as it and all before it are done. The threads keep at most a few puzzles a thread
// ahead of the output, so answers waiting to be printed stay few. A failure on any thread ends
// the run and is thrown here.
void SolveInOrder(const solver::Solver& solver, const std::vector<Puzzle>& puzzles, int jobs,
                  const std::function<void(std::size_t, const Solved&)>& emit) {
  auto solve = [&](std::size_t i) {
    const auto start = std::chrono::steady_clock::now();
    // Only the solving is timed; the wait for a turn to be printed is not included.
    Solved solved{solver.Solve(puzzles[i].clue, puzzles[i].options)};
    solved.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return solved;
  };
  // There are never more threads than puzzles: 8 jobs for 3 puzzles start 3. One thread or none is
  // handled without workers, and an exception then passes straight to the caller.
  const std::size_t threads = std::min(static_cast<std::size_t>(jobs), puzzles.size());
  if (threads <= 1) {
    for (std::size_t i = 0; i < puzzles.size(); ++i) emit(i, solve(i));
    return;
  }
  // With 4 threads the window is 16: the puzzle at index 16 is not started until the one at index
  // 0 has been emitted.
  const std::size_t ahead = 4 * threads;
  // The mutex guards next, emitted, stop, failure and the slots of done. One condition variable
  // serves both sides, workers waiting for room and the output loop waiting for a result, so every
  // change is announced with notify_all.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Solved>> done(puzzles.size());
  std::size_t next = 0;
  std::size_t emitted = 0;
  bool stop = false;
  std::exception_ptr failure;
  auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= puzzles.size() || next < emitted + ahead; });
      if (stop || next >= puzzles.size()) return;
      // The index is claimed under the lock, so no two workers get the same puzzle. The lock is
      // then released for the solving, without which the threads would run one at a time.
      const std::size_t i = next++;
      lock.unlock();
      std::optional<Solved> solved;
      std::exception_ptr error;
      // An exception leaving a thread's function would end the program, so it is caught and
      // carried to the calling thread.
      try {
        solved = solve(i);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error) {
        // The first failure is kept and later ones are dropped. Setting stop also ends the output
        // loop, so results that are finished but not yet emitted are not printed.
        failure = failure ? failure : error;
        stop = true;
      } else {
        done[i] = std::move(solved);
      }
      changed.notify_all();
    }
  };
  {
    std::vector<std::jthread> workers;
    // Runs before the threads are joined, however this block ends, so none waits for ever.
    struct StopAll {
      std::mutex& mutex;
      std::condition_variable& changed;
      bool& stop;
      ~StopAll() {
        const std::lock_guard lock(mutex);
        stop = true;
        changed.notify_all();
      }
    };
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(work);
    const StopAll stop_all{mutex, changed, stop};
    // Declared after stop_all, so it is destroyed first and has released the mutex when stop_all's
    // destructor locks it. The other order would deadlock.
    std::unique_lock lock(mutex);
    while (emitted < puzzles.size()) {
      changed.wait(lock, [&] { return stop || done[emitted].has_value(); });
      if (stop) break;
      // The result is moved out and its slot emptied, so memory for answers is bounded by the
      // window, not by the whole batch.
      const Solved solved = std::move(*done[emitted]);
      done[emitted].reset();
      lock.unlock();
      // The lock is not held here, so slow output does not block the workers. Reading emitted
      // without it is sound because this thread alone changes it.
      emit(emitted, solved);
      lock.lock();
      // Moving on opens the window by one puzzle, so waiting workers must be woken.
      ++emitted;
      changed.notify_all();
    }
  }
  // Done after the block, when the workers have been joined and none can still write failure.
  if (failure) std::rethrow_exception(failure);
}

int SolveBatch(const Arguments& args, Streams& io, solver::LexiconOnDemand& words) {
  std::string contents;
  try {
    contents = textfile::ReadRegularFile(args.batch, kMaxBatchBytes);
  } catch (const textfile::FileError& e) {
    io.err << kName << ": " << e.what() << '\n';
    return kUnreadable;
  }
  // A byte-order mark is no part of the first id.
  if (contents.starts_with("\xEF\xBB\xBF")) contents.erase(0, 3);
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
    p.options.top = BoundedTop(p.options.top, columns.cipher.size());
    const std::string_view hint = columns.hint;
    // A column of spaces alone counts as no hint and leaves the command line's hints as they are.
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
  // hardware_concurrency may return 0 when the number is unknown, so at least one job is used.
  const int jobs = args.jobs > 0
                       ? args.jobs
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int status = kAnswered;
  // The callback runs on this thread, so io and status need no lock. The dictionary is asked for
  // only after all lines have passed their checks.
  SolveInOrder(solver::Solver(words.Get()), puzzles, jobs, [&](std::size_t i, const Solved& s) {
    const Result& result = s.result;
    // A puzzle without an answer still gets its row, with an empty second column, so the columns
    // after it keep their places. Further answers follow the time, as their number varies.
    io.out << puzzles[i].id << '\t'
           << (result.answers.empty() ? std::string() : solver::EncodeUtf8(result.answers[0].text))
           << '\t' << (result.certain ? "certain" : "unsure") << '\t' << std::fixed
           << std::setprecision(1) << s.milliseconds;
    for (std::size_t k = 1; k < result.answers.size(); ++k) {
      io.out << '\t' << solver::EncodeUtf8(result.answers[k].text);
    }
    io.out << '\n';
    // One unsolved puzzle is enough to make the whole run kNoAnswer, and no later success resets
    // it.
    if (result.answers.empty()) status = kNoAnswer;
    if (io.err_is_terminal) ShowProgress(io, i + 1, puzzles.size());
  });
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
  if (reading.dropped > 0) {
    streams.err << kName << ": " << parsed.image << ": " << reading.dropped
                << " line(s) at the end of the picture were not read (at most "
                << picture::kMaxPageLines << ")\n";
  }
  std::string hint;
  // Written in the "C=P" form of a typed hint, so that ParseHints can read it below.
  if (reading.hint) hint = std::string{reading.hint->cipher, '=', reading.hint->plain};
  // Prints two lines, the second empty when the picture has no hint. The status is kAnswered here
  // as well, so RunGuarded tests show_clue itself to end the run.
  if (parsed.show_clue) {
    streams.out << reading.clue << '\n' << hint << '\n';
    return kAnswered;
  }
  parsed.clue = reading.clue;
  parsed.has_clue = true;
  parsed.from_picture = reading;
  std::vector<solver::Hint> read;
  if (!hint.empty() && solver::ParseHints(hint, read).empty()) {
    // A clash on either side drops the picture's hint: with A=T typed, both A=S and B=T from the
    // picture are left out.
    const bool named = std::any_of(
        parsed.options.hints.begin(), parsed.options.hints.end(), [&](const solver::Hint& given) {
          return given.cipher == read[0].cipher || given.plain == read[0].plain;
        });
    if (!named) parsed.options.hints.push_back(read[0]);
  }
  return kAnswered;
}

int RunParsed(const Arguments& parsed, Services& services) {
  Streams& streams = services.streams;
  solver::LexiconOnDemand& words = services.words;
  // The order of these tests decides which mode wins: help and version come before any work,
  // nudges before the batch so that RunNudges learns of a --batch given with them, and standard
  // input is read only when nothing else supplied a clue.
  if (parsed.help) {
    streams.out << UsageText();
    return kAnswered;
  }
  if (parsed.version) {
    const platform::AppInfo& app = services.app;
    streams.out << kName << " (" << app.title << ") " << app.VersionText() << '\n'
                << app.copyright << '\n'
                << app.company << '\n';
    return kAnswered;
  }
  if (parsed.nudge.Wanted()) {
    return RunNudges(parsed.nudge,
                     {parsed.options, parsed.has_clue ? &parsed.clue : nullptr,
                      !parsed.batch.empty(), &words, &services.save_file},
                     streams, [&](const std::string& clue, const Options& options) {
                       // Works on a copy that takes the clue's options from RunNudges but keeps
                       // from_picture, so the certainty of a picture's reading still counts.
                       // Setting has_clue stops SolveOne from trimming line ends.
                       Arguments one = parsed;
                       one.options = options;
                       one.has_clue = true;
                       return SolveOne(one, clue, streams, words);
                     });
  }
  if (!parsed.batch.empty()) return SolveBatch(parsed, streams, words);
  if (parsed.has_clue) return SolveOne(parsed, parsed.clue, streams, words);
  // Room for one byte over the limit shows that the input is too long without reading all of it.
  // gcount then gives the bytes really read, as a short input also ends the read.
  std::string input(kMaxClueBytes + 1, '\0');
  streams.in.read(input.data(), static_cast<std::streamsize>(input.size()));
  input.resize(static_cast<std::size_t>(streams.in.gcount()));
  if (input.size() > kMaxClueBytes) {
    streams.err << kName << ": " << ClueTooLong() << '\n';
    return kBadUsage;
  }
  return SolveOne(parsed, std::move(input), streams, words);
}

}  // namespace

int RunGuarded(std::span<const std::string_view> args, Services& services) {
  Streams& streams = services.streams;
  Arguments parsed;
  if (const Failure f = ParseArguments(args, parsed); f.status != 0) {
    streams.err << kName << ": " << f.message << '\n';
    return f.status;
  }
  // Every input is bounded, yet a small machine may still run short: say so, in a status that
  // the manual lists, rather than end by abort.
  try {
    if (!parsed.image.empty() && !parsed.help && !parsed.version) {
      // A copy of the reader, so setting is_word does not alter the one in services.
      picture::PictureReader reader =
          services.pictures ? *services.pictures : picture::DefaultPictureReader();
      reader.is_word = solver::DictionaryWords(services.words);
      const int status = TakePicture(parsed, streams, reader);
      if (status != kAnswered || parsed.show_clue) return status;
    }
    // The first matching handler below is taken, so the one for std::exception must stay last;
    // before std::bad_alloc it would hide the "out of memory" message.
    return RunParsed(parsed, services);
  } catch (const textfile::FileError& e) {
    streams.err << kName << ": " << e.what() << '\n';
    return kUnreadable;
  } catch (const std::bad_alloc&) {
    streams.err << kName << ": out of memory\n";
    return kUnreadable;
  } catch (const std::exception& e) {
    streams.err << kName << ": " << e.what() << '\n';
    return kUnreadable;
  }
}

namespace {

// Output that did not reach its file (a full disk, a closed pipe) is an unreadable run, not an
// answer: said on standard error while that still takes it.
int CheckWritten(int status, Streams& streams) {
  // Cleared first so that an old error is not given as the reason. If it is still 0 after the
  // flush, the message names no reason. A write that failed earlier is noticed too, because the
  // stream keeps its failed state.
  errno = 0;
  streams.out.flush();
  if (streams.out.fail()) {
    const int error = errno;
    streams.err << kName << ": the output could not be written"
                << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    status = kUnreadable;
  }
  streams.err.flush();
  // Messages that could not be written also make the run kUnreadable, even after a good answer.
  return streams.err.fail() ? kUnreadable : status;
}

}  // namespace

int Run(std::span<const std::string_view> args, Services& services) {
  const Streams& given = services.streams;
  // Standard error goes through the escaping buffer in every case, standard output only when it is
  // a terminal, so a file or pipe receives the bytes as written. The buffers are declared before
  // the streams that use them and so outlive them.
  EscapingBuffer escaped_err(given.err.rdbuf());
  std::ostream err(&escaped_err);
  EscapingBuffer escaped_out(given.out.rdbuf());
  std::ostream terminal(&escaped_out);
  Services run{{given.in, given.out_is_terminal ? terminal : given.out, err, given.err_is_terminal,
                given.out_is_terminal},
               services.words,
               services.save_file,
               services.app,
               services.pictures};
  // RunGuarded finishes before CheckWritten's body starts, so the flush covers all its output. The
  // check uses run.streams, the streams actually written to, since a failure is recorded in them.
  return CheckWritten(RunGuarded(args, run), run.streams);
}

}  // namespace cluewright::cli
