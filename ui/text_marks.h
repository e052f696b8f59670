#pragma once

#include <QColor>
#include <QTextBlock>
#include <QWidget>
#include <utility>
#include <vector>

class QPlainTextEdit;

namespace cluewright::ui {

// Marks over a text box's characters, painted on a clear layer above its text: a translucent tint
// the text shows through and an underline. Extra selections would do the same, but the box then
// draws each line once more for every mark on it, which on a long clue costs more than the
// keystroke.
class TextMarks : public QWidget {
  Q_OBJECT

 public:
  using Ranges = std::vector<std::pair<int, int>>;  // start and length in the box's text

  explicit TextMarks(QPlainTextEdit* box);

  void SetMarks(Ranges ranges, const QColor& tint, const QColor& line);
  const Ranges& Marks() const { return ranges_; }
  // Follows an edit of the box's text: marks after it move, marks in it go.
  void Shift(int position, int removed, int added);
  // The text scrolled under the marks.
  void Moved();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where a block's text starts in view, found by the box once for the marks of that block.
  struct BlockOrigin {
    QTextBlock block;
    QPoint corner;
  };
  QRect MarkRect(int start, int length, BlockOrigin& origin) const;
  void Place();
  // Where a mark is painted, in this layer's coordinates.
  QRect Painted(const QRect& mark) const;
  // Where the marks held are painted, all in one rectangle.
  QRect Covered() const;

  QPlainTextEdit* box_;
  QWidget* viewport_;
  Ranges ranges_;
  std::vector<QRect> rects_;  // in view
  QColor tint_;
  QColor line_;
};

}  // namespace cluewright::ui
