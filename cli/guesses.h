#pragma once

#include <string>
#include <vector>

#include "clue_source.h"
#include "save_link.h"
#include "solver.h"

// The user's guesses: each --guess, and the letters of a saved puzzle's boxes.
namespace cluewright::cli {

// The --guess values, which must be letters of the clue with one plain letter each, then the
// saved guesses for the other letters. Throws Stop.
std::vector<solver::Hint> GuessesFor(const std::vector<std::string>& typed, const Clue& clue);

// The hints, with the guesses for letters the hints leave open. Throws Stop naming the saved
// guesses when together they cannot hold.
solver::Options WithGuessesAsHints(const solver::Options& options,
                                   const std::vector<solver::Hint>& guesses, const Clue& clue);

// Each --guess into its box as the user typed it: the window keeps a guess's case too.
void PutTypedGuesses(PuzzleSnapshot& puzzle, const std::vector<std::string>& typed);

}  // namespace cluewright::cli
