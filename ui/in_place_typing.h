#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "puzzle_view.h"
#include "solution_places.h"

class QPlainTextEdit;

namespace cluewright::ui {

class LetterBox;

// Typing a guess in the solution box, at the cipher letter its cursor stands on: the guess goes
// into that letter's box through the view, as if typed there, and the cursor moves on to the
// next letter without a guess. The solution's text stays the model's; the cursor is kept by the
// clue character it stands before, so a new rendering leaves it where it was.
class InPlaceTyping : public QObject {
  Q_OBJECT

 public:
  // clue: the clue as the view holds it, read in place, since a copy of a long clue on every
  // rendering would cost more than the rendering's own work.
  using ClueReader = std::function<const std::u16string&()>;
  InPlaceTyping(PuzzleView& view, ClueReader clue, QPlainTextEdit* solution,
                const std::array<LetterBox*, kLetterCount>& boxes, QObject* parent = nullptr);

  // Sets the solution box's text, its cursor before the clue character it stood before. A text
  // differing from the one shown in one short stretch, as after a key typed in the clue, is
  // patched there: the box keeps its layout and its place instead of being laid out anew.
  void ShowSolution(const QString& text);
  // The clue character the solution's cursor stands before.
  std::size_t CursorClueIndex() const { return cursor_index_; }
  // How the solution lines up with the clue as the boxes hold them now.
  SolutionPlaces Places(const std::u16string& clue) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CursorMoved();
  bool Patch(const QString& text);
  // Puts text (empty: none) as the guess of the letter at or before the cursor's clue index.
  bool Put(const QString& text, std::size_t at);
  void MoveCursorTo(std::size_t clue_index);
  std::size_t NextWithoutGuess(const std::u16string& clue, std::size_t after) const;

  PuzzleView& view_;
  ClueReader clue_;
  QPlainTextEdit* solution_;
  const std::array<LetterBox*, kLetterCount>& boxes_;
  QString shown_;  // the box's text, as last set
  std::size_t cursor_index_ = 0;
  bool showing_ = false;
  bool putting_ = false;
};

}  // namespace cluewright::ui
