#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace cluewright::forms {

void DesktopMessageBox::Show(QWidget* parent, const QString& title, const QString& text,
                             Icon icon) {
  // Qt shows no title when none is given; the application's title is what users expect.
  QMessageBox box(icon == Icon::kWarning ? QMessageBox::Warning : QMessageBox::NoIcon,
                  title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                  QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace cluewright::forms
