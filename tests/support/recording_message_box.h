#pragma once

#include <QStringList>

#include "message_box.h"

namespace cluewright::test {

// Keeps each box's text instead of showing it, and answers each question with next_answer.
class RecordingMessageBox final : public forms::MessageBox {
 public:
  void Show(QWidget*, const QString&, const QString& text, Icon) override { said << text; }
  bool Ask(QWidget*, const QString& text) override {
    said << text;
    return next_answer;
  }

  QStringList said;
  bool next_answer = true;
};

}  // namespace cluewright::test
