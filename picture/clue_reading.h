#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture_answer.h"

// From the lines the engine read to the clue a user would have typed: quotes, dashes and accents
// folded to plain ASCII, lines that are mostly not letters dropped (specks and page edges read
// as text), the rest joined by single spaces. Letters the engine was unsure of stay marked.
namespace cluewright::picture {

// Below this confidence (tenths) a letter is shown as doubtful: such letters held most of the
// wrong ones and almost none of the right ones.
inline constexpr int kSureConfidence = 9;

struct PictureHint {
  char cipher = 0;  // capitals
  char plain = 0;
};

// One line of the page as the clue would take it, and whether it does.
struct PageLine {
  std::string text;            // ASCII, folded as the clue's
  std::vector<bool> doubtful;  // one per byte of text
  LineBox box;
  bool taken = false;
};

struct ClueReading {
  std::string clue;            // ASCII: the taken lines joined
  std::vector<bool> doubtful;  // one per byte of clue
  std::optional<PictureHint> hint;
  std::vector<PageLine> lines;  // every line read, top down
  std::size_t dropped = 0;      // lines of the page not read at all
  int width = 0;                // of the picture, in pixels
  int height = 0;
};

// The clue and its doubt made again from the lines taken, one space between lines.
void JoinTakenLines(ClueReading& reading);

// Whether a lower-case word is a dictionary word.
using WordTest = std::function<bool(std::string_view)>;

// With a word test, a line of plain English at either end of the clue block (yesterday's answer
// in capitals, a heading in the clue's type) is left out, and a clue of one word or mostly of
// dictionary words is none: a misread heading or a page of prose is no cryptoquip. A line left
// out directly above or below the clue in its type, mostly capitals and not English, is the
// clue's own, misread as a label or prose: it is taken back, in doubt.
ClueReading ReadClue(const PictureAnswer& answer, const WordTest& is_word = {});

// Whether the solver's certain answer to a clue read off a picture may stay certain: a misread
// letter the solver cannot see, so no letter of the reading may be in doubt, every word of the
// answer (UTF-8, any case) must pass is_common, a test of common words, as a misread one seldom
// is, every word of one or two letters must be one of the few English has ("ui", "oo" and "s"
// are dictionary words, and the solver's answers for misread letters), and the clue must end as
// a whole one does (its sentence ended, or an author line after a dash), where a lost last line
// leaves it ending mid-sentence.
bool SureOfReading(const ClueReading& reading, std::string_view answer, const WordTest& is_common);

// One line read several times (at several sizes), letter by letter: each reading is lined up
// against the one nearest all the others, and at each place the sign, or the lack of one, that
// most readings give is kept; a tie goes to the surer sign. A letter the engine doubles or
// changes at one size seldom comes out the same at the others. No readings: an empty line.
ReadLine VoteLine(const std::vector<ReadLine>& readings);

// Letters inserted, deleted or replaced to turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b);

// Whether a line read from the picture may be the hint line ("Today's Cryptoquip clue: D equals
// T"): mostly small letters, where clue lines are capitals. Its words are often misread
// ("Coymoruip cue"), so they are not asked for.
bool IsHintLine(std::string_view line);

// Where the puzzle stands among the lines of a page, top down: the clue block and the hint line.
struct PuzzlePlace {
  std::vector<std::size_t> clue;  // indices of the clue's lines, in order
  // Other blocks that may be the clue, most letters first: which is enciphered, the reader
  // cannot tell (yesterday's answer in capitals wrapped over more lines than today's clue).
  std::vector<std::vector<std::size_t>> rivals;
  std::size_t hint = 0;  // index of the hint line; the lines' count for none
};

// The clue block is the run of enciphered lines (capitals, not plain English) in one type size,
// one under the other, that holds the most letters: a heading in larger type, a date or byline,
// a puzzle number, a copyright line, yesterday's answer after its label and other prose stand
// outside it, each by its size, its small letters or its lack of letters. A cryptoquote's author
// line, enciphered after a dash in the clue's type, joins the block. Lines need their boxes.
// A block of fewer capitals than kRivalLetters is no rival: a heading, a lone misread line.
inline constexpr std::size_t kRivalLetters = 12;
PuzzlePlace FindPuzzle(const std::vector<ReadLine>& lines);

// Whether a line of a page is plain English as printed, in small letters for the most part or
// after a label such as "Yesterday's Cryptoquip:", where an enciphered line is capitals only.
bool IsPlainLine(std::string_view line);

// The index of the hint line among the lines read, the first such line below a line of clue
// text (so that a caption above the puzzle is not taken for it); lines.size() for none.
std::size_t FindHintLine(const std::vector<ReadLine>& lines);

// The hint of a hint line, read leniently: a lone capital on either side of a word within one
// letter of "equals", look-alikes taken for the capitals they stand for ("!" and "|" for I, "$"
// for S). Null when either side is not one capital.
std::optional<PictureHint> ParseHint(std::string_view line);

}  // namespace cluewright::picture
