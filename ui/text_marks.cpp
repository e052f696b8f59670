#include "text_marks.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegion>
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
  const QColor clear(tint.red(), tint.green(), tint.blue(), kTintAlpha);
  const bool same_look = clear == tint_ && line == line_;
  // Only where marks were or come is the text painted again, as a moved cursor would.
  const QRegion before = same_look ? Region() : QRegion(rect());
  ranges_ = std::move(ranges);
  tint_ = clear;
  line_ = line;
  update(before + Region());
}

void TextMarks::Shift(int position, int removed, int added) {
  Ranges kept;
  for (const auto& [start, length] : ranges_) {
    if (start + length <= position) {
      kept.emplace_back(start, length);
    } else if (start >= position + removed) {
      kept.emplace_back(start + added - removed, length);
    }
  }
  ranges_ = std::move(kept);
}

QRect TextMarks::MarkRect(int start, int length) const {
  QTextCursor cursor(box_->document());
  cursor.setPosition(start);
  const QRect from = box_->cursorRect(cursor);
  cursor.setPosition(start + length);
  const QRect to = box_->cursorRect(cursor);
  // A mark at a line's end has its end on the next line; it is one character wide.
  const int right = to.top() == from.top() && to.left() > from.left()
                        ? to.left()
                        : from.left() + box_->fontMetrics().horizontalAdvance(u'M');
  return QRect(from.left(), from.top(), right - from.left(), from.height());
}

QRegion TextMarks::Region() const {
  QRegion region;
  const int end = box_->document()->characterCount() - 1;
  for (const auto& [start, length] : ranges_) {
    if (start < 0 || start + length > end) continue;
    const QRect mark = MarkRect(start, length).adjusted(-1, -1, 1, 1) & rect();
    if (!mark.isEmpty()) region += mark;
  }
  return region;
}

void TextMarks::paintEvent(QPaintEvent* event) {
  if (ranges_.empty()) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  const int end = box_->document()->characterCount() - 1;
  for (const auto& [start, length] : ranges_) {
    if (start < 0 || start + length > end) continue;
    const QRect mark = MarkRect(start, length);
    if (!mark.intersects(rect())) continue;
    painter.fillRect(mark, tint_);
    painter.fillRect(QRect(mark.left(), mark.bottom(), mark.width(), 1), line_);
  }
}

}  // namespace cluewright::ui
