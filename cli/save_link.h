#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "input.h"
#include "save_target.h"

// The command line's way into the window's save file: only through the core's save code.
namespace cluewright::cli {

// A puzzle as the save file holds it: the clue and the 26 letter boxes, A to Z.
struct SavedPuzzle {
  std::u16string clue;
  std::array<std::u16string, 26> letters;
};

// The named file, or with an empty name the window's save file.
textfile::SaveTarget SaveTargetFor(const std::string& file, const textfile::SaveTarget& window);

// Both throw textfile::FileError; a failed save leaves the file as it was.
SavedPuzzle LoadSavedPuzzle(const textfile::SaveTarget& target);
void SaveSavedPuzzle(const textfile::SaveTarget& target, const SavedPuzzle& puzzle);

// The boxes of the clue's letters that hold a letter, as guesses.
std::vector<solver::Hint> GuessesOf(const SavedPuzzle& puzzle);

// Puts each of the solver's letters into its box, in upper case, but leaves a box that holds the
// same letter already in either case: the user's own guess, kept as typed.
void SetLetters(SavedPuzzle& puzzle, const std::vector<solver::Hint>& letters);

// "the program's folder is not writable: the save went to your own copy in the per-user store",
// or nothing when the file itself was written.
std::optional<std::string> RedirectNote(const textfile::SaveTarget& target);

}  // namespace cluewright::cli
