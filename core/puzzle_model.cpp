#include "puzzle_model.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "ansi.h"

namespace cluewright {
namespace {

// The cipher letter (0 to 25) that c stands for, or -1. Translation compares the upper-cased
// character with the letter, availability takes the upper-cased character's 8-bit code; the code
// page has the letters' codes for the capitals A to Z alone, so both name the same letter.
int LetterOf(char16_t c) {
  const char16_t upper = platform::AnsiUpper(c);
  return (upper >= u'A' && upper <= u'Z') ? upper - u'A' : -1;
}

// Bit i is set when letter i occurs in text. The rule runs once per distinct ASCII character
// rather than once per character: a clue edit scans the whole clue besides rendering it.
std::uint32_t LettersIn(std::u16string_view text) {
  std::array<bool, 0x80> ascii_seen{};
  std::uint32_t letters = 0;
  for (char16_t c : text) {
    if (c < 0x80) {
      ascii_seen[c] = true;
    } else if (const int letter = LetterOf(c); letter >= 0) {
      letters |= 1u << letter;
    }
  }
  for (char16_t c = 0; c < 0x80; ++c) {
    if (const int letter = ascii_seen[c] ? LetterOf(c) : -1; letter >= 0) letters |= 1u << letter;
  }
  return letters;
}

}  // namespace

template <typename Reaction>
void PuzzleModel::Report(Reaction reaction) {
  ++change_depth_;
  try {
    reaction();
  } catch (...) {
    --change_depth_;
    throw;
  }
  if (--change_depth_ == 0) RenderSolution();
}

void PuzzleModel::ClueChanged() {
  Report([this] {
    UpdateLetterBoxes();
    view_.SetTitle(kTitleNotSaved);
  });
}

void PuzzleModel::LetterChanged(int /*index*/) {
  Report([this] { view_.SetTitle(kTitleNotSaved); });
}

void PuzzleModel::ClearPuzzle() {
  view_.SetClueText({});
  for (int i = 0; i < kLetterCount; ++i) view_.SetLetterText(i, {});
  view_.SetTitle(kTitlePlain);
}

// Equal to appending TranslateChar for each clue character, but reads each guess once per
// render rather than once per character: nothing can change a guess while the loop runs.
void PuzzleModel::RenderSolution() {
  const std::u16string clue = view_.GetClueText();
  std::array<std::u16string, kLetterCount> pieces;
  for (int i = 0; i < kLetterCount; ++i) {
    pieces[i] = view_.GetLetterText(i);
    if (pieces[i].empty()) pieces[i] = u"_";
  }
  std::u16string solution;
  solution.reserve(clue.size());
  for (char16_t c : clue) {
    const int letter = LetterOf(c);
    if (letter < 0) {
      solution.push_back(c);
    } else if (pieces[letter].size() == 1) {
      solution.push_back(pieces[letter][0]);
    } else {
      solution.append(pieces[letter]);
    }
  }
  view_.SetSolutionText(solution);
}

std::u16string PuzzleModel::TranslateChar(char16_t c) const {
  const int letter = LetterOf(c);
  if (letter < 0) return std::u16string(1, c);
  std::u16string guess = view_.GetLetterText(letter);
  return guess.empty() ? u"_" : guess;
}

void PuzzleModel::UpdateLetterBoxes() {
  const std::uint32_t letters = LettersIn(view_.GetClueText());
  for (int i = 0; i < kLetterCount; ++i) {
    const bool present = (letters >> i) & 1;
    view_.SetLetterLabelEnabled(i, present);
    view_.SetLetterBoxEnabled(i, present);
    if (present) {
      view_.SetLetterBoxBackColor(i, kTextBoxBackground);
    } else {
      view_.SetLetterText(i, {});
      view_.SetLetterBoxBackColor(i, view_.GetWindowBackColor());
    }
  }
}

}  // namespace cluewright
