#pragma once

#include <QStyledItemDelegate>

class QListView;

namespace cluewright::ui {

// Draws each item of a list whole, wrapped to the list's width: its rich text (the item's
// kRichTextRole) when it has one, else its text. A long answer is read in full, not cut off.
class WrappedItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kRichTextRole = Qt::UserRole + 1;

  explicit WrappedItemDelegate(QListView* list);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int TextWidth() const;

  QListView* list_;
};

}  // namespace cluewright::ui
