#include "puzzle_model.h"

#include <algorithm>
#include <array>
#include <cstddef>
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
// render rather than once per character: nothing can change a guess while the loop runs. Every
// clue keystroke renders the whole clue, so ASCII characters with a one-character translation,
// nearly all of a clue, go through a table.
void PuzzleModel::RenderSolution() {
  const std::u16string clue = view_.GetClueText();
  std::array<std::u16string, kLetterCount> pieces;
  for (int i = 0; i < kLetterCount; ++i) {
    pieces[i] = view_.GetLetterText(i);
    if (pieces[i].empty()) pieces[i] = u"_";
  }
  // 0 where the table cannot say: a guess of several characters, or of the character 0.
  std::array<char16_t, 0x80> single{};
  for (char16_t c = 0; c < 0x80; ++c) {
    const int letter = LetterOf(c);
    if (letter < 0) {
      single[c] = c;
    } else if (pieces[letter].size() == 1) {
      single[c] = pieces[letter][0];
    }
  }
  // One unit per clue character, grown where a guess is longer.
  std::u16string solution(clue.size(), u'\0');
  std::size_t filled = 0;
  for (const char16_t c : clue) {
    if (const char16_t fast = c < 0x80 ? single[c] : u'\0'; fast != u'\0') {
      solution[filled++] = fast;
      continue;
    }
    const int letter = LetterOf(c);
    if (letter < 0) {
      solution[filled++] = c;
      continue;
    }
    const std::u16string& piece = pieces[letter];
    solution.resize(solution.size() + piece.size() - 1);
    std::copy(piece.begin(), piece.end(), solution.begin() + static_cast<std::ptrdiff_t>(filled));
    filled += piece.size();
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
