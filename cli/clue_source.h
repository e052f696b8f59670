#pragma once

#include <cstddef>
#include <iosfwd>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "lexicon_file.h"
#include "save_link.h"
#include "save_target.h"
#include "solver.h"

namespace cluewright::picture {
struct PictureReader;
}

// Where a clue comes from, and the checks every clue passes before anything solves it.
namespace cluewright::cli {

// A clue as the modes that take one are handed it.
struct Clue {
  PuzzleSnapshot puzzle;  // the clue; with --from-save the saved boxes too
  std::size_t bytes = 0;  // its length in UTF-8, which bounds --top
  std::string source;     // before each fault of a saved clue: "FILE: "
  std::vector<solver::Hint> saved_guesses;
};

// The clue of the arguments, of standard input without its line end, or of --from-save, within
// the clue limit, with letters and fitting the hints. Throws Stop, or textfile::FileError for a
// save file that cannot be read.
Clue TakeClue(const Arguments& args, std::istream& in, const textfile::SaveTarget& window_save);

// What --top may print for one clue: 100 answers of an ordinary clue, fewer of a long one, whose
// every answer is as long as the clue.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{16} << 20;

// How many answers --top may have for a clue of this many bytes: at least one.
int BoundedTop(int top, std::size_t clue_bytes);

// Decodes clue bytes and checks them as TakeClue does; returns what is wrong, or nothing.
std::string DecodeClue(std::string_view bytes, const solver::Options& options,
                       std::u16string& clue);

// What a picture gives: its clue, and its hint as "C=P" when it shows one.
struct PictureClue {
  std::string clue;
  std::string hint;
  picture::ClueReading reading;
};

// Reads the picture with `reader`, or the installed reader when null, telling plain English from
// the clue by `words`; says on `err` how many lines past the page's limit were not read. Throws
// Stop.
PictureClue ReadPictureClue(const std::string& file, const picture::PictureReader* reader,
                            solver::LexiconOnDemand& words, std::ostream& err);

}  // namespace cluewright::cli
