/*
 * Tells whether the user's guesses are right, without printing the answer. The clue and the merged
 * typed and saved guesses go to the solver, and its outcome becomes text and an exit status.
 */
#include <ostream>

#include "clue_source.h"
#include "guesses.h"
#include "messages.h"
#include "modes.h"

namespace cluewright::cli {

int RunCheck(const Arguments& args, Context& context) {
  const Clue clue = TakeClue(args, context.io.in, context.window_save);
  const std::vector<solver::Hint> guesses = GuessesFor(args.guesses, clue);
  // Without this, an empty list would have no wrong guesses and could pass as all right.
  if (guesses.empty()) throw Stop{kBadUsage, clue.source + "no guesses to check"};
  // The guesses are passed apart from the hints, as claims to test rather than facts to solve by.
  const solver::CheckOutcome outcome =
      context.solver.CheckGuesses(clue.puzzle.clue, args.options, guesses);
  std::ostream& out = context.io.out;
  // 0 only when every guess is known to be right, so a script may trust it.
  if (!outcome.certain) {
    out << "cannot tell yet: the solver is not certain of the answer\n";
    return kNoAnswer;
  }
  for (const solver::Hint& g : outcome.wrong) out << LetterText(g) << " is wrong\n";
  if (outcome.wrong.empty()) {
    out << (guesses.size() == 1 ? "the guess is right\n"
                                : "all " + std::to_string(guesses.size()) + " guesses are right\n");
  } else {
    out << outcome.wrong.size() << " of " << guesses.size() << " guesses "
        << (outcome.wrong.size() == 1 ? "is" : "are") << " wrong\n";
  }
  return outcome.wrong.empty() ? kAnswered : kNoAnswer;
}

}  // namespace cluewright::cli
