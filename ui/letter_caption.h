#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <array>

namespace cluewright::ui {

// A letter's caption over its box: its letter with the access key underlined, and, while it is the
// letter at the cursor, tinted and bold, which shows without colour too. Each look is drawn once
// into a picture kept until the caption's font, palette, style or size changes: the style lays
// the text out on every paint, and moving the cursor from one letter to another repaints two
// captions on the keystroke's path. Plain text only, as a caption is.
class LetterCaption : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  void SetMarked(bool marked, const QColor& tint);
  bool Marked() const { return marked_; }

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The style's flags for the text, which say too whether the access key shows.
  int TextFlags() const;
  QPixmap Draw(int flags) const;

  bool marked_ = false;
  QColor tint_;
  // By marked, enabled and the access key shown; a null picture is drawn at its next paint.
  std::array<QPixmap, 8> looks_{};
  std::array<int, 8> looks_flags_{};
  QString looks_text_;
};

}  // namespace cluewright::ui
