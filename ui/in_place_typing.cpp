#include "in_place_typing.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <algorithm>
#include <utility>

#include "letter_box.h"
#include "lines_in_view.h"
#include "qt_text.h"

namespace cluewright::ui {
namespace {

// A guess as a letter box takes it: one printable character, typed with no command key. A space
// is no guess; it is left to move nothing, as in the box of a puzzle on paper.
bool TypesGuess(const QKeyEvent& event) {
  const Qt::KeyboardModifiers command =
      event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const QString text = event.text();
  if (command != Qt::NoModifier || text.isEmpty() || text.size() > 2) return false;
  return text.front().isPrint() && !text.front().isSpace();
}

}  // namespace

InPlaceTyping::InPlaceTyping(PuzzleView& view, ClueReader clue, QPlainTextEdit* solution,
                             const std::array<LetterBox*, kLetterCount>& boxes, QObject* parent)
    : QObject(parent), view_(view), clue_(std::move(clue)), solution_(solution), boxes_(boxes) {
  solution_->installEventFilter(this);
  // The box is patched, never typed in: an undo stack of its own would only grow.
  solution_->setUndoRedoEnabled(false);
  connect(solution_, &QPlainTextEdit::cursorPositionChanged, this, &InPlaceTyping::CursorMoved);
}

SolutionPlaces InPlaceTyping::Places(const std::u16string& clue) const {
  std::array<std::size_t, kLetterCount> widths{};
  for (int i = 0; i < kLetterCount; ++i) {
    const auto length =
        static_cast<std::size_t>(boxes_[static_cast<std::size_t>(i)]->text().size());
    widths[static_cast<std::size_t>(i)] = std::max<std::size_t>(1, length);
  }
  return SolutionPlaces(clue, widths);
}

void InPlaceTyping::ShowSolution(const QString& text) {
  showing_ = true;
  if (!Patch(text)) solution_->setPlainText(text);
  shown_ = text;
  showing_ = false;
  // The box's cursor is put back only where it is seen: elsewhere putting it would lay the text
  // out up to it and scroll there on every key typed in a letter box. It comes back when the box
  // takes the focus.
  if (solution_->hasFocus() && !putting_) MoveCursorTo(cursor_index_);
}

// Past this many characters changed, the edits' own bookkeeping costs more than a new layout.
constexpr qsizetype kLongestPatch = 512;
bool InPlaceTyping::Patch(const QString& text) {
  if (shown_.isEmpty() || text.isEmpty() || solution_->document()->isEmpty()) return false;
  const qsizetype shorter = std::min(shown_.size(), text.size());
  qsizetype prefix = 0;
  while (prefix < shorter && shown_[prefix] == text[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         shown_[shown_.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
    ++suffix;
  }
  const qsizetype removed = shown_.size() - prefix - suffix;
  const qsizetype added = text.size() - prefix - suffix;
  if (removed + added > kLongestPatch) return false;
  QTextCursor edit(solution_->document());
  edit.setPosition(static_cast<int>(prefix));
  edit.setPosition(static_cast<int>(prefix + removed), QTextCursor::KeepAnchor);
  edit.insertText(text.mid(prefix, added));
  return true;
}

void InPlaceTyping::CursorMoved() {
  if (showing_) return;
  const std::u16string& clue = clue_();
  const QTextCursor cursor = solution_->textCursor();
  cursor_index_ = Places(clue).ClueIndexAt(
      static_cast<std::size_t>(std::min(cursor.position(), cursor.anchor())));
}

void InPlaceTyping::MoveCursorTo(std::size_t clue_index) {
  const std::u16string& clue = clue_();
  const std::size_t position = Places(clue).SolutionPositionOf(clue_index);
  QTextCursor cursor = solution_->textCursor();
  const int end = solution_->document()->characterCount() - 1;
  const int target = std::min(static_cast<int>(position), std::max(end, 0));
  // A new text leaves the cursor at its start; putting it there again would only scroll.
  if (target != cursor.position() || cursor.hasSelection()) {
    // Putting the cursor lays out the lines up to it; laid out here first, the lines in view keep
    // their shaped text for the marks and the paint that follow.
    UnitsInView(*solution_);
    cursor.setPosition(target);
    solution_->setTextCursor(cursor);
  }
  cursor_index_ = std::min(clue_index, clue.size());
}

bool InPlaceTyping::eventFilter(QObject* watched, QEvent* event) {
  // A click puts the cursor where it lands; any other way in finds it at its letter again.
  if (watched == solution_ && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
    MoveCursorTo(cursor_index_);
  }
  if (watched != solution_ || event->type() != QEvent::KeyPress) {
    return QObject::eventFilter(watched, event);
  }
  const auto& key = *static_cast<QKeyEvent*>(event);
  const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (TypesGuess(key)) {
    const std::size_t at = cursor_index_;
    if (Put(key.text(), at)) MoveCursorTo(NextWithoutGuess(clue_(), at));
    return true;
  }
  if (plain && key.key() == Qt::Key_Delete) {
    if (Put({}, cursor_index_)) MoveCursorTo(cursor_index_);
    return true;
  }
  // Backspace empties the letter before the cursor, as it would take back the character typed.
  if (plain && key.key() == Qt::Key_Backspace) {
    if (cursor_index_ > 0 && Put({}, cursor_index_ - 1)) MoveCursorTo(cursor_index_);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool InPlaceTyping::Put(const QString& text, std::size_t at) {
  const std::u16string& clue = clue_();
  const std::size_t index = LetterIndexAtCursor(clue, at);
  if (index >= clue.size()) return false;
  const int letter = CipherLetter(clue[index]);
  if (!boxes_[static_cast<std::size_t>(letter)]->isEnabled()) return false;
  cursor_index_ = index;
  // Written as the box's own text, so the model, the marks and the history see a typed guess.
  const std::u16string guess = forms::ToU16(text);
  // The caller puts the cursor where it goes next, once, so the rendering leaves it be.
  const QScopedValueRollback<bool> putting(putting_, true);
  if (view_.GetLetterText(letter) != guess) view_.SetLetterText(letter, guess);
  return true;
}

// The next clue letter after `after` whose box is empty, from the start again past the end; just
// after `after` when every letter has its guess.
std::size_t InPlaceTyping::NextWithoutGuess(const std::u16string& clue, std::size_t after) const {
  std::array<bool, kLetterCount> open{};
  bool any_open = false;
  for (int i = 0; i < kLetterCount; ++i) {
    const LetterBox& box = *boxes_[static_cast<std::size_t>(i)];
    open[static_cast<std::size_t>(i)] = box.text().isEmpty();
    // A box is disabled, and empty, when its letter is not in the clue: no place holds it.
    any_open = any_open || (box.isEnabledTo(box.window()) && box.text().isEmpty());
  }
  // With every guess given, as when guesses are changed over, a long clue is not read.
  if (!any_open) return std::min(after + 1, clue.size());
  const auto is_open = [&](std::size_t i) {
    const int letter = CipherLetter(clue[i]);
    return letter >= 0 && open[static_cast<std::size_t>(letter)];
  };
  for (std::size_t i = after + 1; i < clue.size(); ++i) {
    if (is_open(i)) return i;
  }
  for (std::size_t i = 0; i <= after && i < clue.size(); ++i) {
    if (is_open(i)) return i;
  }
  return std::min(after + 1, clue.size());
}

}  // namespace cluewright::ui
