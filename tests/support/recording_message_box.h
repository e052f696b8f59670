#pragma once

#include <QStringList>

#include "message_box.h"

namespace cluewright::test {

// Keeps each box's text instead of showing it.
class RecordingMessageBox final : public forms::MessageBox {
 public:
  void Show(QWidget*, const QString&, const QString& text, Icon) override { said << text; }

  QStringList said;
};

}  // namespace cluewright::test
