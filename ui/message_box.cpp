#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace cluewright::ui {
namespace {

MessageBox::Recorder& CurrentRecorder() {
  static MessageBox::Recorder recorder;
  return recorder;
}

void Show(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  if (CurrentRecorder()) {
    CurrentRecorder()(text);
    return;
  }
  // Qt shows no title when none is given; the application's title is what users expect.
  QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

void MessageBox::Inform(QWidget* parent, const QString& text) {
  Show(parent, text, QMessageBox::NoIcon);
}

void MessageBox::Warn(QWidget* parent, const QString& text) {
  Show(parent, text, QMessageBox::Warning);
}

void MessageBox::SetRecorder(Recorder recorder) { CurrentRecorder() = std::move(recorder); }

}  // namespace cluewright::ui
