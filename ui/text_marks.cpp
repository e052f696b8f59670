#include "text_marks.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace cluewright::ui {

TextMarks::TextMarks(QPlainTextEdit* box) : QWidget(box), box_(box), viewport_(box->viewport()) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  // Above the viewport, not in it: the viewport moves its children when it scrolls.
  viewport_->installEventFilter(this);
  setGeometry(viewport_->geometry());
  raise();
}

// The box is not asked for its viewport here: the viewport still sends events while the box
// around it is being destroyed.
bool TextMarks::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && watched == viewport_) {
    setGeometry(viewport_->geometry());
  }
  return QWidget::eventFilter(watched, event);
}

void TextMarks::SetMarks(Ranges ranges, const QColor& tint, const QColor& line) {
  if (ranges.empty() && ranges_.empty()) return;
  const bool same_look = tint == tint_ && line == line_;
  // Only where marks were or come is the text painted again, as a moved cursor would.
  QRect changed = Covered();
  ranges_ = std::move(ranges);
  tint_ = tint;
  line_ = line;
  Place();
  changed |= Covered();
  update(same_look ? changed : rect());
}

// Where each mark lies is worked out once per change, not at every paint.
void TextMarks::Place() {
  rects_.clear();
  const int end = box_->document()->characterCount() - 1;
  BlockOrigin origin;
  for (const auto& [start, length] : ranges_) {
    if (start < 0 || start + length > end) continue;
    const QRect mark = MarkRect(start, length, origin);
    if (mark.intersects(rect())) rects_.push_back(mark);
  }
}

// Text that truly moved repaints its whole box, this layer over it included; a box that only
// reported a scroll to its cursor needs no paint unless a mark came or went.
void TextMarks::Moved() {
  const std::vector<QRect> before = rects_;
  Place();
  if (before != rects_) {
    QRect changed;
    for (const QRect& mark : before) changed |= Painted(mark);
    update(changed | Covered());
  }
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
  rects_.clear();
}

// The box finds where the first mark of a block starts, which walks its blocks from the top of the
// view; the others of the block, and every mark's end, on the same line as nearly always, are
// measured on their lines from there.
QRect TextMarks::MarkRect(int start, int length, BlockOrigin& origin) const {
  const QTextBlock block = box_->document()->findBlock(start);
  const QTextLayout* layout = block.layout();
  const int in_block = start - block.position();
  const QTextLine line = layout != nullptr ? layout->lineForTextPosition(in_block) : QTextLine();
  QRect from;
  if (line.isValid() && origin.block == block) {
    from = QRect(origin.corner.x() + static_cast<int>(line.cursorToX(in_block) + 0.5),
                 origin.corner.y() + static_cast<int>(line.y() + 0.5), 1,
                 static_cast<int>(line.height() + 0.5));
  } else {
    QTextCursor cursor(block);
    cursor.setPosition(start);
    from = box_->cursorRect(cursor);
    if (line.isValid()) {
      origin = {block, from.topLeft() - QPoint(static_cast<int>(line.cursorToX(in_block) + 0.5),
                                               static_cast<int>(line.y() + 0.5))};
    }
  }
  int right = from.left() + box_->fontMetrics().horizontalAdvance(u'M');
  if (line.isValid() && in_block + length <= line.textStart() + line.textLength()) {
    const qreal span = line.cursorToX(in_block + length) - line.cursorToX(in_block);
    right = std::max(from.left() + 1, from.left() + static_cast<int>(span + 0.5));
  } else if (length > 1) {
    // A mark whose end lies on the next line runs to the end of its own.
    right = width();
  }
  return QRect(from.left(), from.top(), right - from.left(), from.height());
}

QRect TextMarks::Painted(const QRect& mark) const { return mark.adjusted(-1, -1, 1, 1) & rect(); }

// One rectangle round the marks, not one each: the box beneath paints its text again in either
// case, and clipping it to a region of many small rectangles costs more than the few pixels
// between them.
QRect TextMarks::Covered() const {
  QRect covered;
  for (const QRect& mark : rects_) covered |= Painted(mark);
  return covered;
}

void TextMarks::paintEvent(QPaintEvent* event) {
  if (rects_.empty()) return;
  const QRect painted = event->rect();
  QPainter painter(this);
  for (const QRect& mark : rects_) {
    if (!mark.intersects(painted)) continue;
    painter.fillRect(mark, tint_);
    painter.fillRect(QRect(mark.left(), mark.bottom(), mark.width(), 1), line_);
  }
}

}  // namespace cluewright::ui
