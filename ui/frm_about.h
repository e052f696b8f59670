#pragma once

#include <QColor>
#include <QDialog>

#include "app_info.h"
#include "registry.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace cluewright::platform {
class Launcher;
}  // namespace cluewright::platform
namespace cluewright::forms {
class MessageBox;
}  // namespace cluewright::forms

namespace cluewright::ui {

// The About box: the program's title, version and copyright notice, and a button that starts
// the System Information tool found through two registry values. Built by the main window from
// the program's services.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  // The registry, the launcher and the message box must outlive the box.
  frmAbout(const platform::AppInfo& app, platform::Registry& registry, platform::Launcher& launcher,
           forms::MessageBox& message_box, QWidget* parent = nullptr);

  // Reads one value below KeyRoot as text into KeyVal: a text as it is, a 32-bit number as
  // "&h" and hexadecimal digits, any other type leaving KeyVal as it was. False, with KeyVal
  // emptied, when the key or the value cannot be read or the value is longer than 1024 bytes.
  // Throws std::runtime_error for a value without data.
  bool GetKeyValue(platform::HKEY KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                   QString& KeyVal);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControls();
  QLabel* AddLabel(const char* name, const QRect& where, bool black_text);
  void AddLine(const char* name, const QRect& where, QColor color);
  void Form_Load(const platform::AppInfo& app);
  // Starts the System Information tool, or tells the user it is unavailable. The box stays open.
  void StartSysInfo();
  bool FindAndStartSysInfo();
  void cmdOK_Click();
  void cmdSysInfo_Click();

  platform::Registry& registry_;
  platform::Launcher& launcher_;
  forms::MessageBox& message_box_;

  QLabel* picIcon = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblCopyright = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdSysInfo = nullptr;
};

}  // namespace cluewright::ui
