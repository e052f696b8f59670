#pragma once

#include <QRect>
#include <QString>
#include <span>

class QLabel;
class QPushButton;
class QWidget;

namespace cluewright::ui {

// Puts a window in the middle of the screen that `over` is on (the window's own by default).
void CentreOnScreen(QWidget& window, const QWidget* over = nullptr);

struct LabelLook {
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  bool plain_text = true;  // false lets "&" mark an access key
  bool word_wrap = false;
  bool fills_background = true;
};

// Lays buttons placed in a row out again so that none clips its caption in the desktop's font:
// each keeps its designed size where the caption fits in it and grows where it does not, the
// ones after it moving right to keep the designed gap. Returns the row's bottom edge.
int FitButtonRow(std::span<QPushButton* const> row);

// A label placed on its form by name and position, as the forms lay their labels out.
QLabel* NewLabel(QWidget* parent, const QString& name, const QRect& where, const LabelLook& look);
// The same for a label of another kind, made by the caller; returns it.
QLabel* DressLabel(QLabel* label, const QString& name, const QRect& where, const LabelLook& look);

}  // namespace cluewright::ui
