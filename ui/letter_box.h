#pragma once

#include <QLineEdit>
#include <QString>
#include <array>

namespace cluewright::ui {

// What a box can be marked with. Each is drawn as its own shape, so colour is never the only
// sign, and each is said in the box's accessible description for screen readers.
enum class LetterMark {
  kRevealed,   // a corner flag; goes when the box's text changes
  kWrong,      // a stroke across the box; goes when the box's text changes
  kDuplicate,  // a double bar along the bottom; its owner recomputes it on every change
};

// A one-character guess box (a character beyond the 16-bit range included) whose whole text is
// selected whenever it gains the focus, so a typed character replaces the guess. QLineEdit selects
// on Tab and access keys only; a focusing click would put the cursor where it landed, so that click
// is not passed on.
class LetterBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit LetterBox(QWidget* parent = nullptr);

  // detail, when given, is what the description says for the mark instead of its plain name.
  void SetMark(LetterMark mark, bool on, const QString& detail = {});
  bool HasMark(LetterMark mark) const;
  // The letter at the cursor: a frame in the palette's highlight colour, kept out of the
  // description, which would change on every move of a cursor.
  void SetHighlighted(bool on);
  bool Highlighted() const { return highlighted_; }
  // Said first in the accessible description, before any mark (how often the letter occurs).
  void SetNote(const QString& note);

 protected:
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr std::size_t kMarkCount = 3;
  struct Mark {
    bool on = false;
    QString detail;
  };

  void ClearTransientMarks();
  void UpdateDescription();

  bool focusing_click_ = false;
  bool highlighted_ = false;
  std::array<Mark, kMarkCount> marks_{};
  QString note_;
};

}  // namespace cluewright::ui
