#include "letter_box.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace cluewright::ui {

LetterBox::LetterBox(QWidget* parent) : QLineEdit(parent) { setMaxLength(1); }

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
