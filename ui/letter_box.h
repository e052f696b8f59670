#pragma once

#include <QLineEdit>

namespace cluewright::ui {

// A one-character guess box (a character beyond the 16-bit range included) whose whole text is
// selected whenever it gains the focus, so a typed character replaces the guess. QLineEdit selects
// on Tab and access keys only; a focusing click would put the cursor where it landed, so that click
// is not passed on.
class LetterBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit LetterBox(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool focusing_click_ = false;
};

}  // namespace cluewright::ui
