#pragma once

#include <QRect>
#include <QString>

class QLabel;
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

// A label placed on its form by name and position, as the forms lay their labels out.
QLabel* NewLabel(QWidget* parent, const QString& name, const QRect& where, const LabelLook& look);

}  // namespace cluewright::ui
