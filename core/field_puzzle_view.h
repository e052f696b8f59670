#pragma once

#include <array>
#include <string>

#include "puzzle_model.h"
#include "puzzle_view.h"

namespace cluewright {

// The puzzle's controls as plain fields, for builds and tests without a windowing toolkit.
// Like a text box, a set that changes the text reports the change before it returns;
// a set that leaves the text as it was reports nothing.
class FieldPuzzleView : public PuzzleView {
 public:
  struct Letter {
    std::u16string text;
    bool label_enabled = true;
    bool box_enabled = true;
    Color back_color = kTextBoxBackground;
  };

  FieldPuzzleView();

  PuzzleModel& model() { return model_; }
  const Letter& letter(int index) const { return letters_.at(index); }
  const std::u16string& solution() const { return solution_; }
  const std::u16string& title() const { return title_; }

  std::u16string GetClueText() const override { return clue_; }
  void SetClueText(const std::u16string& text) override;
  std::u16string GetLetterText(int index) const override { return letters_.at(index).text; }
  void SetLetterText(int index, const std::u16string& text) override;
  // Every letter at once, as if typed one after another, with one report for them all: the
  // solver renders an answer this way without a render per letter.
  void SetLetterTexts(const std::array<std::u16string, kLetterCount>& texts);
  void SetLetterLabelEnabled(int index, bool enabled) override;
  void SetLetterBoxEnabled(int index, bool enabled) override;
  void SetLetterBoxBackColor(int index, Color color) override;
  Color GetWindowBackColor() const override { return kButtonFace; }
  void SetSolutionText(const std::u16string& text) override { solution_ = text; }
  void SetTitle(const std::u16string& text) override { title_ = text; }

 private:
  PuzzleModel model_{*this};
  std::u16string clue_;
  std::array<Letter, kLetterCount> letters_;
  std::u16string solution_;
  std::u16string title_;
};

}  // namespace cluewright
