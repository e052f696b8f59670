#include <algorithm>

#include "clue_source.h"
#include "letters.h"
#include "modes.h"

namespace cluewright::cli {

// The picture's clue and hint into the arguments, as if typed; the hint only when the user gave
// none for either of its letters.
int RunFromImage(const Arguments& args, Context& context) {
  const PictureClue read =
      ReadPictureClue(args.image, context.pictures, context.solver.words(), context.io.err);
  Arguments typed = args;
  typed.image.clear();
  typed.clue = read.clue;
  typed.has_clue = true;
  typed.from_picture = read.reading;
  std::vector<solver::Hint> hint;
  if (!read.hint.empty() && solver::ParseHints(read.hint, hint).empty()) {
    if (LeavesOpen(typed.options.hints, hint[0])) typed.options.hints.push_back(hint[0]);
  }
  return RunMode(typed, context);
}

}  // namespace cluewright::cli
