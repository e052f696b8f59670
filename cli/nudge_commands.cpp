/*
 * Serves the requests that stop short of an ordinary solve or tie one to a save file: letters
 * revealed, guesses checked, words listed for a pattern, a save read or written. Run refuses
 * option mixes first and sends a pattern off on its own, as it has no clue. Otherwise it gathers
 * one SavedPuzzle from a save, the argument or standard input, joins typed and saved guesses, and
 * hands them to Check, Reveal or the caller's print_answer. Refusals and file errors are thrown as
 * Stop from whatever depth, and RunNudges turns them into one error line and an exit status.
 */
#include "nudge_commands.h"

#include <algorithm>
#include <iostream>

#include "clue_words.h"
#include "file_error.h"
#include "input.h"
#include "nudges.h"
#include "puzzle_file.h"
#include "save_link.h"
#include "word_pattern.h"

namespace cluewright::cli {
namespace {

using solver::Hint;
using solver::Options;

constexpr char kName[] = "cluewright-solve";
// The help text for --pattern states this same 20, so the two change together.
constexpr int kPatternTop = 20;

// A usage error or a file error, carried to the one place that prints it.
struct Stop {
  int status;
  std::string message;
};

// Letters count from 0 for A: cipher 16 with plain 19 gives Q=t.
std::string LetterText(const Hint& h) {
  return {static_cast<char>('A' + h.cipher), '=', static_cast<char>('a' + h.plain)};
}

// Callers may pass a noun with its verb, so that both agree with n: "1 letter is", "3 letters
// are".
std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// The first test that matches gives the message, so their order matters: --reveal with --check and
// --top is reported as a choice of modes, not as a misplaced --top.
void CheckCombination(const NudgeRequest& r, const PlainArguments& plain) {
  const int modes = (r.reveal ? 1 : 0) + (r.check ? 1 : 0) + (r.pattern ? 1 : 0);
  const bool has_clue = plain.clue != nullptr;
  std::string error;
  // Refused whatever else is set, so a batch may come here only when a nudge or save option was
  // given with it.
  if (plain.batch) {
    error =
        "--batch goes with none of --reveal, --check, --guess, --pattern, --from-save, --to-save";
  } else if (modes > 1) {
    error = "choose one of --reveal, --check and --pattern";
  } else if (r.from_save && has_clue) {
    error = "give either a clue or --from-save, not both";
  } else if (r.pattern && has_clue) {
    error = "give either a clue or --pattern WORD, not both";
  } else if (r.to_save && (r.check || r.pattern)) {
    error = "--to-save goes with solving or --reveal, not with --check or --pattern";
  } else if (!r.guesses.empty() && !r.check && !r.reveal) {
    error = "--guess goes with --check or --reveal (a known letter is a --hint)";
  } else if (r.check && r.guesses.empty() && !r.from_save) {
    error = "--check needs guesses: --guess C=P or --from-save";
  } else if (r.top_given && (r.check || r.reveal)) {
    error = "--top goes with solving or --pattern";
  }
  if (!error.empty()) throw Stop{kBadUsage, error};
}

int ParseRevealCount(const std::string& text) {
  // At most two digits get through, so std::stoi can neither throw nor overflow. Anything else
  // becomes 0 and fails the range test: "07" gives 7, while "100" and "-3" are refused.
  const bool digits = !text.empty() && text.size() <= 2 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const int n = digits ? std::stoi(text) : 0;
  if (n < 1 || n > 26) throw Stop{kBadUsage, "--reveal needs a number from 1 to 26"};
  return n;
}

// --guess values: letters of the clue, one plain letter each.
std::vector<Hint> ParseGuesses(const std::vector<std::string>& texts, std::uint32_t clue_letters) {
  std::vector<Hint> guesses;
  for (const std::string& text : texts) {
    if (std::string error = solver::ParseHints(text, guesses); !error.empty()) {
      throw Stop{kBadUsage, "--guess: " + error};
    }
  }
  // Runs after every value is parsed, so that a clash between two separate --guess options is
  // found as well as one inside a comma list.
  for (std::size_t i = 0; i < guesses.size(); ++i) {
    const Hint& g = guesses[i];
    const std::string name{static_cast<char>('A' + g.cipher), '=',
                           static_cast<char>('A' + g.plain)};
    // Bit 0 stands for A, bit 25 for Z. A clue with only A, B and D gives 11, and 11 >> 2 & 1 is
    // 0, so a guess for C is refused.
    if (!(clue_letters >> g.cipher & 1)) {
      throw Stop{kBadUsage,
                 "guess " + name + ": the clue has no letter " + static_cast<char>('A' + g.cipher)};
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (guesses[j].cipher == g.cipher && guesses[j].plain != g.plain) {
        throw Stop{kBadUsage, "two guesses for the letter " + std::string(1, name[0])};
      }
    }
  }
  return guesses;
}

// Each --guess into its box as the user typed it: the window keeps a guess's case too.
void PutTypedGuesses(SavedPuzzle& puzzle, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    for (std::size_t start = 0; start <= text.size();) {
      // The last part has no comma after it and ends at the text's size, which puts start past the
      // end and stops the loop. For "q=t,X=e" the parts begin at 0 and 4, and start ends at 8.
      const std::size_t comma = std::min(text.find(',', start), text.size());
      std::string part;  // ParseGuesses took it: a letter, '=', a letter, with spaces around
      for (char c : text.substr(start, comma - start)) {
        if (c != ' ' && c != '\t') part.push_back(c);
      }
      // The fixed positions rest on the blanks being gone: "q = t" has become "q=t", with the
      // cipher letter at 0 and the plain one at 2.
      puzzle.letters[solver::CipherLetter(part[0])] =
          std::u16string(1, static_cast<char16_t>(part[2]));
      start = comma + 1;
    }
  }
}

SavedPuzzle Load(const textfile::SaveTarget& target) {
  try {
    return LoadSavedPuzzle(target);
  } catch (const textfile::FileError& e) {
    // As a Stop, a file error is printed like a refusal but keeps its own exit status.
    throw Stop{kUnreadable, e.what()};
  }
}

// Writes before anything is printed, so that a failed save leaves no output but its error.
// Returns the line that says what was written where.
std::string Save(const textfile::SaveTarget& target, const SavedPuzzle& puzzle, std::size_t count,
                 const std::string& what) {
  try {
    SaveSavedPuzzle(target, puzzle);
  } catch (const textfile::FileError& e) {
    throw Stop{kUnreadable, e.what()};
  }
  // The text in what follows the count directly, so it must start with a space: 5 and " of the
  // answer" give "5 letters of the answer".
  std::string line =
      "saved the clue and " + Plural(count, "letter", "letters") + what + " to " + target.path;
  if (const auto note = RedirectNote(target)) line += "; " + *note;
  return line + '\n';
}

std::string ClueTooLong() {
  // The shift turns bytes into whole MiB, so the message follows the limit.
  return "the clue is longer than " + std::to_string(kMaxClueBytes >> 20) + " MiB";
}

std::u16string DecodeClue(std::string bytes, bool from_input) {
  // Tested before line ends are dropped. Run reads at most one byte over the limit, and trimming
  // first could bring a cut-off input back under it and let it pass as whole.
  if (bytes.size() > kMaxClueBytes) throw Stop{kBadUsage, ClueTooLong()};
  if (from_input) {
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  }
  std::u16string clue;
  if (const auto bad = solver::DecodeUtf8(bytes, clue)) {
    // The offset counts from 0, the message from 1.
    throw Stop{kBadUsage, "invalid UTF-8 at byte " + std::to_string(*bad + 1) + " of the clue"};
  }
  return clue;
}

int Pattern(const NudgeRequest& r, const PlainArguments& plain, Streams& io) {
  std::u16string text;
  if (const auto bad = solver::DecodeUtf8(*r.pattern, text)) {
    throw Stop{kBadUsage, "invalid UTF-8 at byte " + std::to_string(*bad + 1) + " of --pattern"};
  }
  const std::u16string word(solver::PatternWord(text));
  if (std::string error = solver::CheckPatternWord(word); !error.empty()) {
    throw Stop{kBadUsage, error};
  }
  // The word stands in the clue's place here, so the hints are tested against its letters. This
  // and the save's loading come before the dictionary is fetched.
  if (std::string error = solver::CheckHints(word, plain.options); !error.empty()) {
    throw Stop{kBadUsage, error};
  }
  std::vector<Hint> known = plain.options.hints;
  if (r.from_save) {
    // The save's guesses narrow the list where the hints leave their letters open.
    for (const Hint& g : GuessesOf(Load(SaveTargetFor(*r.from_save, *plain.window_save)))) {
      // Either side counts as taken, and known grows as guesses join it, so the saved guesses
      // cannot clash among themselves either: once Q=T is in, both Q=E and X=T are passed over.
      const bool taken = std::any_of(known.begin(), known.end(), [&](const Hint& h) {
        return h.cipher == g.cipher || h.plain == g.plain;
      });
      if (!taken) known.push_back(g);
    }
  }
  const int top = r.top_given ? plain.options.top : kPatternTop;
  const auto words = solver::WordsOfPattern(
      plain.words->Get(), word, known, plain.options.allow_self, static_cast<std::size_t>(top));
  if (words.empty()) {
    io.err << kName << ": no dictionary word has this pattern"
           << (known.empty() ? "" : " and fits the known letters") << '\n';
    return kNoAnswer;
  }
  for (const std::string& w : words) io.out << w << '\n';
  return kAnswered;
}

// The two pointers are both set or both null. The letters are weighed under the hints alone; the
// guesses go only to the choice of letters, so a wrong guess cannot steer the answer it is
// measured against.
int Reveal(int count, const std::u16string& clue, const Options& options,
           const std::vector<Hint>& guesses, SavedPuzzle* to_save,
           const textfile::SaveTarget* target, solver::LexiconOnDemand& words, Streams& io) {
  const solver::Beliefs beliefs = solver::WeighLetters(solver::Solver(words.Get()), clue, options);
  if (beliefs.result.answers.empty()) {
    io.err << kName << ": no answer fits the hints\n";
    return kNoAnswer;
  }
  const std::vector<Hint> reveal = solver::LettersToReveal(beliefs, options, guesses, count);
  if (reveal.empty()) {
    io.err << kName << ": no letter to reveal: none that you lack is sure enough yet\n";
    return kNoAnswer;
  }
  std::string saved;
  // Comes after both early returns, so a run that reveals nothing leaves the save file as it was.
  if (to_save != nullptr) {
    SetLetters(*to_save, reveal);
    const std::string what = " (" + std::to_string(reveal.size()) + " revealed, " +
                             Plural(guesses.size(), "guess", "guesses") + " of yours)";
    saved = Save(*target, *to_save, reveal.size() + guesses.size(), what);
  }
  for (const Hint& h : reveal) io.out << LetterText(h) << '\n';
  // Letters neither given by a hint nor guessed right: fewer revealed than asked for and than
  // these deserves a word.
  const auto lacking = std::count_if(
      beliefs.letters.begin(), beliefs.letters.end(), [&](const solver::LetterBelief& b) {
        // Both letters must match, so a cipher letter with a wrong guess still counts as lacking.
        const auto same = [&](const Hint& h) { return h.cipher == b.cipher && h.plain == b.plain; };
        return std::none_of(options.hints.begin(), options.hints.end(), same) &&
               std::none_of(guesses.begin(), guesses.end(), same);
      });
  // With 26 asked for and 4 lacking, 4 revealed is all there was to give and nothing is said; 3
  // revealed brings the note.
  if (static_cast<int>(reveal.size()) < std::min<int>(count, static_cast<int>(lacking))) {
    io.err << kName << ": only " << Plural(reveal.size(), "letter is", "letters are")
           << " sure enough to reveal\n";
  }
  io.out << saved;
  return kAnswered;
}

int Check(const std::u16string& clue, const Options& options, const std::vector<Hint>& guesses,
          solver::LexiconOnDemand& words, Streams& io) {
  const solver::CheckOutcome outcome =
      solver::CheckGuesses(solver::Solver(words.Get()), clue, options, guesses);
  // 0 only when every guess is known to be right, so a script may trust it.
  if (!outcome.certain) {
    io.out << "cannot tell yet: the solver is not certain of the answer\n";
    return kNoAnswer;
  }
  for (const Hint& g : outcome.wrong) io.out << LetterText(g) << " is wrong\n";
  if (outcome.wrong.empty()) {
    io.out << (guesses.size() == 1
                   ? "the guess is right\n"
                   : "all " + std::to_string(guesses.size()) + " guesses are right\n");
  } else {
    // The verb follows the number of wrong guesses, not of all guesses: "1 of 3 guesses is wrong".
    io.out << outcome.wrong.size() << " of " << guesses.size() << " guesses "
           << (outcome.wrong.size() == 1 ? "is" : "are") << " wrong\n";
  }
  return outcome.wrong.empty() ? kAnswered : kNoAnswer;
}

int Run(const NudgeRequest& r, const PlainArguments& plain, Streams& io,
        const PrintAnswer& print_answer) {
  CheckCombination(r, plain);
  // Parsed before any clue is read, so a bad count is refused without waiting on standard input.
  const int reveal_count = r.reveal ? ParseRevealCount(*r.reveal) : 0;
  // Must leave before the clue is sought: a clue argument is refused with --pattern, so the code
  // below would turn to standard input.
  if (r.pattern) return Pattern(r, plain, io);

  SavedPuzzle puzzle;
  std::vector<Hint> saved_guesses;
  if (r.from_save) {
    puzzle = Load(SaveTargetFor(*r.from_save, *plain.window_save));
    saved_guesses = GuessesOf(puzzle);
  } else if (plain.clue != nullptr) {
    puzzle.clue = DecodeClue(*plain.clue, false);
  } else {
    // Bounded as for solving, so memory stays bounded.
    std::string input(kMaxClueBytes + 1, '\0');
    // Input shorter than the buffer makes read set the stream's fail state, which is the usual
    // case here. So gcount, not the state, tells how much came.
    io.in.read(input.data(), static_cast<std::streamsize>(input.size()));
    input.resize(static_cast<std::size_t>(io.in.gcount()));
    puzzle.clue = DecodeClue(std::move(input), true);
  }
  // Faults of a saved clue name the file they come from.
  const std::string source =
      r.from_save ? SaveTargetFor(*r.from_save, *plain.window_save).path + ": " : "";
  // As long as the command line allows, counted the same way.
  if (r.from_save && solver::EncodeUtf8(puzzle.clue).size() > kMaxClueBytes) {
    // A saved clue has not passed through DecodeClue, so the limit is applied to it here.
    throw Stop{kBadUsage, source + ClueTooLong()};
  }
  const std::uint32_t letters = solver::ClueLetters(puzzle.clue);
  // An empty clue, or one of digits and punctuation alone, ends here and never reaches the solver.
  if (letters == 0) throw Stop{kBadUsage, source + "the clue has no letters"};
  if (std::string error = solver::CheckHints(puzzle.clue, plain.options); !error.empty()) {
    throw Stop{kBadUsage, source + error};
  }
  std::vector<Hint> guesses = ParseGuesses(r.guesses, letters);
  for (const Hint& g : saved_guesses) {
    // A --guess for the same letter stands in for the saved one.
    if (std::none_of(guesses.begin(), guesses.end(),
                     [&](const Hint& h) { return h.cipher == g.cipher; })) {
      guesses.push_back(g);
    }
  }
  std::optional<textfile::SaveTarget> target;
  if (r.to_save) {
    target = SaveTargetFor(*r.to_save, *plain.window_save);
    // Done before the branches because Reveal saves this same puzzle. In a plain solve r.guesses
    // is empty, as CheckCombination refuses --guess there, and the call changes nothing.
    PutTypedGuesses(puzzle, r.guesses);
  }

  if (r.check) {
    // CheckCombination lets --check pass with --from-save alone; whether the save holds any
    // guesses is known only now.
    if (guesses.empty()) throw Stop{kBadUsage, source + "no guesses to check"};
    return Check(puzzle.clue, plain.options, guesses, *plain.words, io);
  }
  if (r.reveal) {
    return Reveal(reveal_count, puzzle.clue, plain.options, guesses, target ? &puzzle : nullptr,
                  target ? &*target : nullptr, *plain.words, io);
  }
  // Solving: the saved guesses count as hints, where the given hints leave their letters open.
  Options options = plain.options;
  // Only saved guesses can be in the list at this point. A hint wins over them on either side: the
  // hint Q=T drops a saved Q=E and a saved X=T.
  for (const Hint& g : guesses) {
    if (std::none_of(plain.options.hints.begin(), plain.options.hints.end(),
                     [&](const Hint& h) { return h.cipher == g.cipher || h.plain == g.plain; })) {
      options.hints.push_back(g);
    }
  }
  // The given hints passed this check above, so a failure now comes from the saved guesses just
  // added, and the message says so.
  if (std::string error = solver::CheckHints(puzzle.clue, options); !error.empty()) {
    throw Stop{kBadUsage, source + "the saved guesses: " + error};
  }
  std::string saved;
  if (target) {
    Options one = options;
    // Only the first answer's key is saved, so one answer is enough, however many print_answer
    // will list. With no answer nothing is written, and print_answer is left to report that.
    one.top = 1;
    const solver::Result result = solver::Solver(plain.words->Get()).Solve(puzzle.clue, one);
    if (!result.answers.empty()) {
      std::vector<Hint> answer;
      for (int c = 0; c < 26; ++c) {
        // A negative entry means that the cipher letter has no plain letter, so it stays out of
        // both the save and the count.
        if (result.answers[0].key[c] >= 0) answer.push_back({c, result.answers[0].key[c]});
      }
      SetLetters(puzzle, answer);
      saved = Save(*target, puzzle, answer.size(), " of the answer");
    }
  }
  const int status = print_answer(solver::EncodeUtf8(puzzle.clue), options);
  // The save's line follows a printed answer only; on another status nothing is added to the
  // output.
  if (status == kAnswered) io.out << saved;
  return status;
}

}  // namespace

int RunNudges(const NudgeRequest& request, const PlainArguments& plain, Streams& io,
              const PrintAnswer& print_answer) {
  try {
    // Only Stop is caught here; other exceptions go on to the caller.
    return Run(request, plain, io, print_answer);
  } catch (const Stop& stop) {
    io.err << kName << ": " << stop.message << '\n';
    return stop.status;
  }
}

}  // namespace cluewright::cli
