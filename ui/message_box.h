#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace cluewright::ui {

// Every modal message box goes through here, so whole-window tests can take the box's text
// instead of blocking on it.
class MessageBox {
 public:
  // An OK button only, no icon; with no title of its own the box shows the application title.
  static void Inform(QWidget* parent, const QString& text);
  // A failure the user must know of: OK only, a warning icon, the application title.
  static void Warn(QWidget* parent, const QString& text);

  // While set, boxes are handed to it and never shown. Pass nullptr to show them again.
  using Recorder = std::function<void(const QString& text)>;
  static void SetRecorder(Recorder recorder);
};

}  // namespace cluewright::ui
