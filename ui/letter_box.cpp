#include "letter_box.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QValidator>
#include <algorithm>

namespace cluewright::ui {
namespace {

// Units of the text's first character: two for a character beyond the 16-bit range, none for a
// half of one standing alone.
qsizetype FirstCharacterUnits(const QString& text) {
  if (text.isEmpty()) return 0;
  if (!text.front().isSurrogate()) return 1;
  return text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 0;
}

// Keeps the first whole character of what the box would hold, as a box one unit long keeps its
// first unit, so an emoji typed or pasted stays whole instead of leaving half of itself.
class OneCharacter : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    input.truncate(FirstCharacterUnits(input));
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
  }
};

}  // namespace

LetterBox::LetterBox(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(2);
  setValidator(new OneCharacter(this));
}

void LetterBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Closing a context menu hands the focus back; the box never lost it to the user.
  if (event->reason() == Qt::PopupFocusReason) return;
  selectAll();
  focusing_click_ = event->reason() == Qt::MouseFocusReason;
}

void LetterBox::focusOutEvent(QFocusEvent* event) {
  focusing_click_ = false;
  QLineEdit::focusOutEvent(event);
}

void LetterBox::mousePressEvent(QMouseEvent* event) {
  if (focusing_click_) {
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void LetterBox::mouseMoveEvent(QMouseEvent* event) {
  if (focusing_click_) {
    event->accept();
    return;
  }
  QLineEdit::mouseMoveEvent(event);
}

void LetterBox::mouseReleaseEvent(QMouseEvent* event) {
  if (focusing_click_) {
    focusing_click_ = false;
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

}  // namespace cluewright::ui
