#pragma once

#include <QColor>
#include <QDialog>
#include <functional>
#include <string>

#include "app_info.h"
#include "registry.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace cluewright::platform {
class Launcher;
}

namespace cluewright::ui {

// The About box: the program's title, version and copyright notice, and a button that starts
// the System Information tool found through two registry values.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  // Whether a path names an existing ordinary file.
  using FileTest = std::function<bool(const std::string& path)>;

  // The registry and the launcher must outlive the box.
  frmAbout(const platform::AppInfo& app, platform::Registry& registry, platform::Launcher& launcher,
           FileTest file_test, QWidget* parent = nullptr);

  // Starts the System Information tool, or tells the user it is unavailable. The box stays open.
  void StartSysInfo();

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
  bool FindAndStartSysInfo();
  void cmdOK_Click();
  void cmdSysInfo_Click();

  platform::Registry& registry_;
  platform::Launcher& launcher_;
  FileTest file_test_;

  QLabel* picIcon_ = nullptr;
  QLabel* lblTitle_ = nullptr;
  QLabel* lblVersion_ = nullptr;
  QLabel* lblCopyright_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdSysInfo_ = nullptr;
};

// Shows the About box modally over parent, with this machine's registry and program launcher,
// and returns when it has been closed.
void ShowAboutBox(QWidget* parent);

}  // namespace cluewright::ui
