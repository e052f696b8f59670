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

bool DesktopMessageBox::Ask(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace cluewright::forms
