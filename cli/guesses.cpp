/*
 * Gathers the letter guesses of a run and merges them with hints or with a saved puzzle's boxes.
 * GuessesFor validates the typed guesses and then adds saved ones for other cipher letters. Its
 * result can go to WithGuessesAsHints to constrain a solve, and PutTypedGuesses writes the same
 * typed texts into a puzzle, relying on GuessesFor having accepted them.
 */
#include "guesses.h"

#include <algorithm>

#include "cli.h"
#include "letters.h"
#include "messages.h"

namespace cluewright::cli {
namespace {

using solver::Hint;

std::vector<Hint> ParseGuesses(const std::vector<std::string>& texts, std::uint32_t clue_letters) {
  std::vector<Hint> guesses;
  for (const std::string& text : texts) {
    if (std::string error = solver::ParseHints(text, guesses); !error.empty()) {
      throw Stop{kBadUsage, "--guess: " + error};
    }
  }
  for (std::size_t i = 0; i < guesses.size(); ++i) {
    const Hint& g = guesses[i];
    const std::string name{static_cast<char>('A' + g.cipher), '=',
                           static_cast<char>('A' + g.plain)};
    // One bit per cipher letter, A lowest: for a guess about C, cipher is 2 and bit 2 must be set.
    if (!(clue_letters >> g.cipher & 1)) {
      throw Stop{kBadUsage,
                 "guess " + name + ": the clue has no letter " + static_cast<char>('A' + g.cipher)};
    }
    // Each guess is compared with those before it. Repeating A=B is accepted; A=B with A=C is
    // refused.
    for (std::size_t j = 0; j < i; ++j) {
      if (guesses[j].cipher == g.cipher && guesses[j].plain != g.plain) {
        throw Stop{kBadUsage, "two guesses for the letter " + std::string(1, name[0])};
      }
    }
  }
  return guesses;
}

}  // namespace

std::vector<Hint> GuessesFor(const std::vector<std::string>& typed, const Clue& clue) {
  std::vector<Hint> guesses = ParseGuesses(typed, ClueLetters(clue.puzzle.clue));
  for (const Hint& g : clue.saved_guesses) {
    // A --guess for the same letter stands in for the saved one.
    if (std::none_of(guesses.begin(), guesses.end(),
                     [&](const Hint& h) { return h.cipher == g.cipher; })) {
      guesses.push_back(g);
    }
  }
  return guesses;
}

solver::Options WithGuessesAsHints(const solver::Options& options, const std::vector<Hint>& guesses,
                                   const Clue& clue) {
  solver::Options with = options;
  for (const Hint& g : guesses) {
    // Tested against the original hints, not the growing list, so guesses that clash with each
    // other all get in and CheckHints below has to refuse them.
    if (LeavesOpen(options.hints, g)) with.hints.push_back(g);
  }
  if (std::string error = solver::CheckHints(clue.puzzle.clue, with); !error.empty()) {
    throw Stop{kBadUsage, clue.source + "the saved guesses: " + error};
  }
  return with;
}

void PutTypedGuesses(PuzzleSnapshot& puzzle, const std::vector<std::string>& typed) {
  for (const std::string& text : typed) {
    // For "q=T, x=e" the first part ends at the comma at 3 and the next starts at 4; with no comma
    // left the end is the size, 8, so start becomes 9 and the loop stops.
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t comma = std::min(text.find(',', start), text.size());
      std::string part;  // GuessesFor took it: a letter, '=', a letter, with spaces around
      for (char c : text.substr(start, comma - start)) {
        if (c != ' ' && c != '\t') part.push_back(c);
      }
      puzzle.letters[CipherLetter(part[0])] = std::u16string(1, static_cast<char16_t>(part[2]));
      start = comma + 1;
    }
  }
}

}  // namespace cluewright::cli
