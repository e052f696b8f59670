#pragma once

#include <cstddef>
#include <string>

#include "color.h"
#include "letters.h"

namespace cluewright {

// What the puzzle model reads and writes. The implementer reports every change of the clue
// to PuzzleModel::ClueChanged and every change of a letter box to PuzzleModel::LetterChanged,
// synchronously: a set returns only after the whole reaction has run.
class PuzzleView {
 public:
  virtual ~PuzzleView() = default;

  virtual std::u16string GetClueText() const = 0;
  virtual void SetClueText(const std::u16string& text) = 0;
  // Replaces `removed` characters at `position` by `inserted`, reporting one change. A view whose
  // clue box can edit in place does so, keeping the rest of its text and its scroll as they are.
  virtual void ReplaceClueText(std::size_t position, std::size_t removed,
                               const std::u16string& inserted) {
    std::u16string text = GetClueText();
    text.replace(position, removed, inserted);
    SetClueText(text);
  }
  virtual std::u16string GetLetterText(int index) const = 0;
  virtual void SetLetterText(int index, const std::u16string& text) = 0;
  virtual void SetLetterLabelEnabled(int index, bool enabled) = 0;
  virtual void SetLetterBoxEnabled(int index, bool enabled) = 0;
  virtual void SetLetterBoxBackColor(int index, Color color) = 0;
  virtual Color GetWindowBackColor() const = 0;
  virtual void SetSolutionText(const std::u16string& text) = 0;
  virtual void SetTitle(const std::u16string& text) = 0;
};

PuzzleSnapshot ReadPuzzle(const PuzzleView& view);
// The clue first, then the letters, as Load writes them, so the model reacts as it does to Load.
void WritePuzzle(PuzzleView& view, const PuzzleSnapshot& puzzle);
// Puts each letter into its box by LetterToPut, as PutLetters does to a snapshot.
void PutLetters(PuzzleView& view, std::span<const Hint> letters);

}  // namespace cluewright
