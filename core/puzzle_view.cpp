/*
 * Copies a whole puzzle out of a view and back, and puts hinted letters into their boxes through
 * LetterToPut.
 */
#include "puzzle_view.h"

namespace cluewright {

PuzzleSnapshot ReadPuzzle(const PuzzleView& view) {
  PuzzleSnapshot puzzle;
  puzzle.clue = view.GetClueText();
  for (int i = 0; i < kLetterCount; ++i) puzzle.letters[i] = view.GetLetterText(i);
  return puzzle;
}

void WritePuzzle(PuzzleView& view, const PuzzleSnapshot& puzzle) {
  view.SetClueText(puzzle.clue);
  for (int i = 0; i < kLetterCount; ++i) view.SetLetterText(i, puzzle.letters[i]);
}

void PutLetters(PuzzleView& view, std::span<const Hint> letters) {
  for (const Hint& letter : letters) {
    // When LetterToPut gives no text, the box is not written and no change is reported.
    if (auto text = LetterToPut(view.GetLetterText(letter.cipher), letter.plain)) {
      view.SetLetterText(letter.cipher, *text);
    }
  }
}

}  // namespace cluewright
