#include "puzzle_model.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "letters.h"

namespace cluewright {
namespace {

// For an ASCII character: its one-unit translation in the low 16 bits (0 when it has none, as
// for a guess of several characters), and the bit of the letter it stands for above them.
using AsciiEntry = std::uint64_t;
constexpr int kLetterShift = 16;

}  // namespace

template <typename Reaction, typename Show>
void PuzzleModel::Report(Reaction reaction, Show show) {
  ++change_depth_;
  try {
    reaction();
  } catch (...) {
    --change_depth_;
    throw;
  }
  if (--change_depth_ != 0) return;
  show();
  const bool clue_changed = std::exchange(clue_changed_, false);
  if (listener_ != nullptr) listener_->PuzzleEdited(clue_changed);
}

void PuzzleModel::ClueChanged() {
  clue_changed_ = true;
  // Rendered before the update, which drops only guesses of letters the clue lacks.
  const Rendering rendering = Render();
  Report(
      [&] {
        UpdateLetterBoxes(rendering.letters);
        view_.SetTitle(kTitleNotSaved);
      },
      [&] { view_.SetSolutionText(rendering.solution); });
}

void PuzzleModel::LetterChanged(int /*index*/) {
  Report([this] { view_.SetTitle(kTitleNotSaved); }, [this] { RenderSolution(); });
}

void PuzzleModel::ClearPuzzle() {
  view_.SetClueText({});
  for (int i = 0; i < kLetterCount; ++i) view_.SetLetterText(i, {});
  view_.SetTitle(kTitlePlain);
}

void PuzzleModel::RenderSolution() { view_.SetSolutionText(Render().solution); }

// Equal to appending TranslateChar for each clue character, but reads each guess once per
// render rather than once per character: nothing can change a guess while the loop runs. Every
// clue keystroke renders the whole clue, so it is translated in place while each character stays
// one unit, through a table for ASCII, nearly all of a clue.
PuzzleModel::Rendering PuzzleModel::Render() const {
  Rendering rendering{view_.GetClueText(), 0};
  std::array<std::u16string, kLetterCount> pieces;
  for (int i = 0; i < kLetterCount; ++i) {
    pieces[i] = view_.GetLetterText(i);
    if (pieces[i].empty()) pieces[i] = u"_";
  }
  std::array<AsciiEntry, 0x80> ascii{};
  for (char16_t c = 0; c < 0x80; ++c) {
    const int letter = CipherLetter(c);
    if (letter < 0) {
      ascii[c] = c;
    } else {
      const char16_t unit = pieces[letter].size() == 1 ? pieces[letter][0] : u'\0';
      ascii[c] = unit | (AsciiEntry{1} << (kLetterShift + letter));
    }
  }
  std::u16string& solution = rendering.solution;
  char16_t* const units = solution.data();
  const std::size_t size = solution.size();
  AsciiEntry seen = 0;
  std::size_t done = 0;
  for (; done < size; ++done) {
    const char16_t c = units[done];
    const AsciiEntry entry = c < 0x80 ? ascii[c] : 0;
    if (static_cast<char16_t>(entry) != u'\0') {
      units[done] = static_cast<char16_t>(entry);
      seen |= entry;
      continue;
    }
    // The character 0, any other character, or a guess of other than one unit.
    const int letter = CipherLetter(c);
    if (letter < 0) continue;
    if (pieces[letter].size() != 1) break;
    units[done] = pieces[letter][0];
    seen |= AsciiEntry{1} << (kLetterShift + letter);
  }
  rendering.letters = static_cast<std::uint32_t>(seen >> kLetterShift);
  if (done == size) return rendering;
  // From the first longer guess on, one character at a time, growing the solution.
  const std::u16string rest = solution.substr(done);
  solution.resize(done);
  for (const char16_t c : rest) {
    const int letter = CipherLetter(c);
    if (letter < 0) {
      solution.push_back(c);
    } else {
      solution += pieces[letter];
      rendering.letters |= 1u << letter;
    }
  }
  return rendering;
}

std::u16string PuzzleModel::TranslateChar(char16_t c) const {
  const int letter = CipherLetter(c);
  if (letter < 0) return std::u16string(1, c);
  std::u16string guess = view_.GetLetterText(letter);
  return guess.empty() ? u"_" : guess;
}

void PuzzleModel::UpdateLetterBoxes() { UpdateLetterBoxes(ClueLetters(view_.GetClueText())); }

void PuzzleModel::UpdateLetterBoxes(std::uint32_t letters) {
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
