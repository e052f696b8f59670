/*
 * Lays out each item's text in a temporary QTextDocument, both to measure its row and to paint it.
 * sizeHint and paint fill that document through the same Prepare, so the reserved height fits the
 * drawn text while both work at the same width. In paint the style draws the row first and the
 * document goes on top.
 */
#include "wrapped_item_delegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace cluewright::ui {
namespace {

constexpr int kMargin = 4;

void Prepare(QTextDocument& document, const QModelIndex& index, const QFont& font, int width) {
  document.setDefaultFont(font);
  document.setDocumentMargin(kMargin);
  const QString rich = index.data(WrappedItemDelegate::kRichTextRole).toString();
  if (rich.isEmpty()) {
    // Plain text is not parsed as markup, so "<b>" shows as those three characters.
    document.setPlainText(index.data(Qt::DisplayRole).toString());
  } else {
    document.setHtml(rich);
  }
  document.setTextWidth(width);
}

}  // namespace

WrappedItemDelegate::WrappedItemDelegate(QListView* list)
    : QStyledItemDelegate(list), list_(list) {}

// The floor of 40 keeps a narrow viewport from squeezing the wrap: 12 gives 40, 300 stays 300.
int WrappedItemDelegate::TextWidth() const { return std::max(40, list_->viewport()->width()); }

void WrappedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QStyleOptionViewItem panel = option;
  initStyleOption(&panel, index);
  // Without this the style would draw the text too, beneath the document's.
  panel.text.clear();
  const QStyle* style = panel.widget != nullptr ? panel.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, panel.widget);

  QTextDocument document;
  Prepare(document, index, option.font, option.rect.width());
  QAbstractTextDocumentLayout::PaintContext context;
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  context.palette = option.palette;
  context.palette.setColor(
      QPalette::Text, option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->save();
  painter->translate(option.rect.topLeft());
  // The clip follows the translation, so it starts at 0, 0.
  painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
  document.documentLayout()->draw(painter, context);
  painter->restore();
}

QSize WrappedItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QTextDocument document;
  Prepare(document, index, option.font, TextWidth());
  // Rounding up, 33.2 to 34, keeps the last line whole.
  return QSize(TextWidth(), static_cast<int>(std::ceil(document.size().height())));
}

}  // namespace cluewright::ui
