#pragma once

#include <QColor>
#include <QSize>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "letters.h"

class QPlainTextEdit;

namespace cluewright::ui {

class LetterBox;
class LetterCaption;
class SolutionPlaces;
class TextMarks;

// One cipher letter shown at every place it occurs: underlined on a tint in the clue and the
// solution, tinted and bold at its caption, framed at its box, so it shows without colour too. Only
// the lines in view are marked, so a long clue costs no more than a short one; the owner shows the
// letter again when the boxes scroll or their text changes.
class LetterHighlight {
 public:
  LetterHighlight(QPlainTextEdit* clue, QPlainTextEdit* solution,
                  const std::array<LetterCaption*, kLetterCount>& labels,
                  const std::array<LetterBox*, kLetterCount>& boxes);

  // letter -1 shows none.
  void Show(int letter, std::u16string_view clue, const SolutionPlaces& places);
  int Shown() const { return shown_; }
  // The marks held no longer stand where they were: the box's text was edited or set anew.
  void TextReplaced(bool clue, bool solution);
  // The clue's text was edited: its marks follow the characters they stand on.
  void ClueEdited(int position, int removed, int added);
  // Takes the marks off before a box's whole text is set.
  void DropMarks(bool clue, bool solution);
  // The text moved under the marks of the clue, the solution or both.
  void Scrolled(bool clue, bool solution);

 private:
  using Ranges = std::vector<std::pair<int, int>>;  // start and length in a box's text

  void MarkControls(int letter);
  void MarkText(TextMarks& marks, Ranges ranges, Ranges& held);
  QColor Tint() const;
  Ranges ClueMarks(int letter, std::u16string_view clue) const;
  Ranges SolutionMarks(int letter, std::u16string_view clue, const SolutionPlaces& places) const;

  QPlainTextEdit* clue_;
  QPlainTextEdit* solution_;
  const std::array<LetterCaption*, kLetterCount>& labels_;
  const std::array<LetterBox*, kLetterCount>& boxes_;
  TextMarks* clue_marks_;
  TextMarks* solution_marks_;
  int shown_ = -1;
  Ranges clue_ranges_;
  Ranges solution_ranges_;
  QColor held_tint_;
  mutable std::array<QColor, 3> tint_from_{};  // base, highlight and text
  mutable QColor tint_;
  // The clue's marks stand for clue_letter_ while the clue has neither changed nor moved, as
  // when a guess is typed: its lines need not be read again.
  int clue_letter_ = -1;
  QSize clue_view_;
  bool clue_stale_ = true;
};

// The tint of a highlighted letter: the palette's highlight, translucent, to be laid over the base
// and the text on it. Strong enough to be seen on a light base and on a dark one alike, and never
// so strong that the text under it loses a readable contrast.
QColor HighlightTint(const QColor& base, const QColor& highlight, const QColor& text);

}  // namespace cluewright::ui
