#include "text_marks.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace cluewright::ui {

constexpr int kTintAlpha = 110;

TextMarks::TextMarks(QPlainTextEdit* box) : QWidget(box), box_(box) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  // Above the viewport, not in it: the viewport moves its children when it scrolls.
  box_->viewport()->installEventFilter(this);
  setGeometry(box_->viewport()->geometry());
  raise();
}

bool TextMarks::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_->viewport() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    setGeometry(box_->viewport()->geometry());
  }
  return QWidget::eventFilter(watched, event);
}

void TextMarks::SetMarks(Ranges ranges, const QColor& tint, const QColor& line) {
  if (ranges.empty() && ranges_.empty()) return;
  ranges_ = std::move(ranges);
  tint_ = QColor(tint.red(), tint.green(), tint.blue(), kTintAlpha);
  line_ = line;
  update();
}

void TextMarks::paintEvent(QPaintEvent* event) {
  if (ranges_.empty()) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  const int end = box_->document()->characterCount() - 1;
  QTextCursor cursor(box_->document());
  for (const auto& [start, length] : ranges_) {
    if (start < 0 || start + length > end) continue;
    cursor.setPosition(start);
    const QRect from = box_->cursorRect(cursor);
    cursor.setPosition(start + length);
    const QRect to = box_->cursorRect(cursor);
    // A mark at a line's end has its end on the next line; it is one character wide.
    const int right = to.top() == from.top() && to.left() > from.left()
                          ? to.left()
                          : from.left() + box_->fontMetrics().horizontalAdvance(u'M');
    const QRect mark(from.left(), from.top(), right - from.left(), from.height());
    if (!mark.intersects(rect())) continue;
    painter.fillRect(mark, tint_);
    painter.fillRect(QRect(mark.left(), mark.bottom(), mark.width(), 1), line_);
  }
}

}  // namespace cluewright::ui
