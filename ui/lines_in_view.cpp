#include "lines_in_view.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace cluewright::ui {
namespace {

// About 40 bytes a character are kept for a block whose shaping is kept.
constexpr int kLongestCachedBlock = 1 << 16;

}  // namespace

// Read from the lines' own layout: finding the units by position under the viewport's corners
// measured every character of two lines on every keystroke. The box scrolls line by line, so its
// scroll bar counts lines.
std::pair<std::size_t, std::size_t> UnitsInView(const QPlainTextEdit& box) {
  const int top = box.verticalScrollBar()->value();
  QTextBlock block = box.document()->findBlockByLineNumber(top);
  if (!block.isValid()) return {0, 0};
  int line = std::max(0, top - block.firstLineNumber());
  const qreal height = box.viewport()->height();
  qreal filled = 0;
  std::size_t first = static_cast<std::size_t>(block.position());
  std::size_t end = first;
  bool started = false;
  for (; block.isValid() && filled < height; block = block.next(), line = 0) {
    QTextLayout* layout = block.layout();
    // A block in view keeps its shaped text: otherwise every paint lets it go, and each mark
    // placed and each cursor drawn shapes the whole block again, a long clue's every letter.
    // Kept from its layout on, which would otherwise let it go as soon as the lines are made.
    if (layout != nullptr && block.length() <= kLongestCachedBlock) layout->setCacheEnabled(true);
    // A block not laid out yet, as after a new text, is laid out by asking for its size.
    box.document()->documentLayout()->blockBoundingRect(block);
    if (layout == nullptr || layout->lineCount() == 0) {
      end = static_cast<std::size_t>(block.position() + block.length());
      filled += box.fontMetrics().lineSpacing();
      continue;
    }
    for (; line < layout->lineCount() && filled < height; ++line) {
      const QTextLine shown = layout->lineAt(line);
      if (!started) first = static_cast<std::size_t>(block.position() + shown.textStart());
      started = true;
      end = static_cast<std::size_t>(block.position() + shown.textStart() + shown.textLength());
      filled += shown.height();
    }
  }
  return {first, std::max(first, end + 1)};
}

}  // namespace cluewright::ui
