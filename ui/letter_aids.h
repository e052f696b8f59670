#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

#include "puzzle_view.h"

class QLabel;
class QWidget;

namespace cluewright::ui {

class LetterBox;
class LetterCountRow;

// How often each cipher letter occurs in a clue, by the rule that makes a letter available.
// One pass over the clue, so a clue of a megabyte costs one scan per edit.
std::array<std::int64_t, kLetterCount> CountLetters(std::u16string_view clue);

// Guesses that break the puzzle's rules, as marks only: a plain letter guessed for two cipher
// letters, and a letter guessed as itself. Bit j of shared_with: letter j has the same guess.
struct GuessClash {
  std::uint32_t shared_with = 0;
  bool itself = false;
};
// guesses[i] is letter i's guess, empty where the letter takes no part in the solution.
std::array<GuessClash, kLetterCount> FindGuessClashes(
    const std::array<std::u16string_view, kLetterCount>& guesses);

// The counts shown under the letter boxes and the duplicate marks on them, recomputed from the
// clue and the boxes on every change; nothing is kept between changes but what the controls show.
class LetterAids {
 public:
  // The arrays are the window's own, filled before the first change arrives.
  LetterAids(const std::array<QLabel*, kLetterCount>& letters,
             const std::array<LetterBox*, kLetterCount>& boxes)
      : letters_(letters), boxes_(boxes) {}

  // Places a count under each box, in the free band above the buttons.
  void CreateCounts(QWidget* client);
  void ClueChanged(const std::array<std::int64_t, kLetterCount>& counts);
  void LettersChanged();

 private:
  const std::array<QLabel*, kLetterCount>& letters_;
  const std::array<LetterBox*, kLetterCount>& boxes_;
  LetterCountRow* counts_ = nullptr;
};

}  // namespace cluewright::ui
