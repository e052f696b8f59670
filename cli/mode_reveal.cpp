/*
 * Reveals a few letters of the answer that the user lacks. RunReveal takes the clue and guesses,
 * has the solver weigh each letter, picks the ones to reveal, saves them if asked and then prints
 * them. Lacking serves only to decide whether a short result needs explaining.
 */
#include <algorithm>
#include <ostream>

#include "clue_source.h"
#include "guesses.h"
#include "messages.h"
#include "modes.h"
#include "to_save.h"

namespace cluewright::cli {
namespace {

using solver::Hint;

// Letters of the answer neither given by a hint nor guessed right.
int Lacking(const solver::Beliefs& beliefs, const solver::Options& options,
            const std::vector<Hint>& guesses) {
  return static_cast<int>(std::count_if(
      beliefs.letters.begin(), beliefs.letters.end(), [&](const solver::LetterBelief& b) {
        // Both letters must match, so a wrong guess for a cipher letter still leaves it lacking.
        const auto same = [&](const Hint& h) { return h.cipher == b.cipher && h.plain == b.plain; };
        return std::none_of(options.hints.begin(), options.hints.end(), same) &&
               std::none_of(guesses.begin(), guesses.end(), same);
      }));
}

}  // namespace

int RunReveal(const Arguments& args, Context& context) {
  const int count = RevealCount(args);
  Streams& io = context.io;
  const Clue clue = TakeClue(args, io.in, context.window_save);
  const std::vector<Hint> guesses = GuessesFor(args.guesses, clue);
  // Weighed with the hints alone; the guesses come in only when choosing what to reveal, so a
  // wrong one cannot sway the solve.
  const solver::Beliefs beliefs = context.solver.WeighLetters(clue.puzzle.clue, args.options);
  if (beliefs.result.answers.empty()) {
    io.err << kName << ": no answer fits the hints\n";
    return kNoAnswer;
  }
  const std::vector<Hint> reveal = solver::LettersToReveal(beliefs, args.options, guesses, count);
  if (reveal.empty()) {
    io.err << kName << ": no letter to reveal: none that you lack is sure enough yet\n";
    return kNoAnswer;
  }
  // Saving comes before printing, so if it throws, no letter has been shown.
  const std::string saved =
      args.to_save ? SaveRevealed(args, context.window_save, clue.puzzle, reveal, guesses.size())
                   : std::string();
  for (const Hint& h : reveal) io.out << LetterText(h) << '\n';
  // Fewer revealed than asked for and than are lacking deserves a word.
  if (static_cast<int>(reveal.size()) < std::min(count, Lacking(beliefs, args.options, guesses))) {
    io.err << kName << ": only " << Plural(reveal.size(), "letter is", "letters are")
           << " sure enough to reveal\n";
  }
  io.out << saved;
  return kAnswered;
}

}  // namespace cluewright::cli
