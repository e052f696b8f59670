#pragma once

#include <QWidget>
#include <chrono>

#include "app_info.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace cluewright::ui {

// The start-up splash. It closes on the fourth tick of Timer1, on a key that yields a character,
// on a click on Frame1's own surface or on cmdOK; however it closes, it emits Unloaded exactly
// once and then deletes itself.
class frmSplash : public QWidget {
  Q_OBJECT

 public:
  // tick: Timer1's interval.
  explicit frmSplash(const platform::AppInfo& app,
                     std::chrono::milliseconds tick = std::chrono::milliseconds(1000),
                     QWidget* parent = nullptr);

 signals:
  // Start-up connects this to showing the main window.
  void Unloaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private slots:
  void Timer1_Timer();

 private:
  void BuildForm();
  void BuildFrame();
  void BuildFormControls(std::chrono::milliseconds tick);
  void Form_Load(const platform::AppInfo& app);
  bool IsOnFrameSurface(const QEvent* event) const;

  QFrame* Frame1 = nullptr;
  QLabel* imgLogo = nullptr;
  QLabel* lblProductName = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblCopyright = nullptr;
  QLabel* lblCompany = nullptr;
  QLabel* lblWebSite = nullptr;
  QLabel* lblWarning = nullptr;
  QLineEdit* txtCount = nullptr;
  QPushButton* cmdOK = nullptr;
  QTimer* Timer1 = nullptr;
};

}  // namespace cluewright::ui
