#pragma once

#include <QWidget>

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
  explicit frmSplash(const platform::AppInfo& app, QWidget* parent = nullptr);

 signals:
  // Start-up connects this to showing the main window.
  void Unloaded();

 public slots:
  // One tick of Timer1. Public so that tests can count down without waiting seconds.
  void Timer1_Timer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildForm();
  void BuildFrame();
  void BuildFormControls();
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
