#include <ostream>

#include "clue_source.h"
#include "modes.h"

namespace cluewright::cli {

// The reading alone, for a script to look over or correct before it solves.
int RunShowClue(const Arguments& args, Context& context) {
  const PictureClue read =
      ReadPictureClue(args.image, context.pictures, context.solver.words(), context.io.err);
  context.io.out << read.clue << '\n' << read.hint << '\n';
  return kAnswered;
}

}  // namespace cluewright::cli
