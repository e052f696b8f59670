#pragma once

#include <QString>

class QWidget;

namespace cluewright::forms {

// Every modal message box goes through one of these, handed down from the composition root, so
// whole-window tests can take a box's text instead of blocking on it.
class MessageBox {
 public:
  enum class Icon { kNone, kWarning };

  virtual ~MessageBox() = default;

  // An OK button only; an empty title shows the application's title.
  virtual void Show(QWidget* parent, const QString& title, const QString& text, Icon icon) = 0;

  void Inform(QWidget* parent, const QString& text) { Show(parent, {}, text, Icon::kNone); }
  // A failure the user must know of.
  void Warn(QWidget* parent, const QString& text) { Show(parent, {}, text, Icon::kWarning); }
};

// The desktop's modal box.
class DesktopMessageBox final : public MessageBox {
 public:
  void Show(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
};

}  // namespace cluewright::forms
