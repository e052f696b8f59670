// Clicks go through the window by position, as a user's do, so a click on a label reaches the
// frame only the way Qt passes it on.
#define QTEST_QPA_MOUSE_HANDLING

#include "frm_splash.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

// Stands outside the namespace because Qt's macro specialises a template of its own. It lets an
// AppInfo travel in a test data column and come back through QFETCH.
Q_DECLARE_METATYPE(cluewright::platform::AppInfo)

namespace cluewright {

namespace {

// The values are matched to the fields of AppInfo by position, so a change in the order of the
// fields must be followed here. The numbers 3, 0 and 12 give the text "Version 3.0.12".
platform::AppInfo SampleApp() {
  return {"Cluewright",
          3,
          0,
          12,
          "Copyright (C) 2026 Puzzle Folk",
          "Puzzle Folk & Sons",
          "https://example.org/cluewright",
          "/tmp"};
}

}  // namespace

// QtTest calls init() before a test function and cleanup() after it, once per data row, so a row
// starts with a fresh splash whose count is still at 4 or close to it.
class SplashTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void comesUpAsAFramelessCentredSplash();
  void controlsSitAtTheirPlaces_data();
  void controlsSitAtTheirPlaces();
  void labelsShowTheProgramInformation_data();
  void labelsShowTheProgramInformation();
  void ticksCountDownAndTheFourthCloses();
  void timerDrivesTheTicks();
  void keys_data();
  void keys();
  void clicks_data();
  void clicks();

 private:
  void ShowSplash(const platform::AppInfo& app);
  // Lets Timer1 tick, fast, until the count shows `count`, and holds it there.
  void TickUntil(const QString& count);
  // Aborts the whole run when the name is unknown or belongs to another type than T, so callers
  // use the result without a null check.
  template <typename T>
  T* Child(const char* name) const {
    T* child = splash_->findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no control %s", name);
    return child;
  }
  QString Count() const { return Child<QLineEdit>("txtCount")->text(); }

  // Becomes null by itself when the splash is deleted. That is how the tests see that it has
  // closed, and why cleanup() can delete it whether or not it is already gone.
  QPointer<ui::frmSplash> splash_;
  // Held apart from the splash so that the recorded signals can still be counted after the splash
  // has been destroyed.
  std::unique_ptr<QSignalSpy> unloaded_;
};

// Replaces the splash there is, if any. The spy is attached before show(), so an Unloaded sent
// from then on is counted. A failing QVERIFY leaves this helper but not the test that called it.
void SplashTest::ShowSplash(const platform::AppInfo& app) {
  delete splash_;
  splash_ = new ui::frmSplash(app);
  unloaded_ = std::make_unique<QSignalSpy>(splash_.data(), &ui::frmSplash::Unloaded);
  splash_->show();
  QVERIFY(QTest::qWaitForWindowActive(splash_));
}

void SplashTest::TickUntil(const QString& count) {
  auto* timer = Child<QTimer>("Timer1");
  // The slot runs inside the change of the text, so the timer is stopped before another tick can
  // come. With `count` "1", the count goes 4, 3, 2, 1 and stays there instead of closing the
  // splash.
  const QMetaObject::Connection hold =
      connect(Child<QLineEdit>("txtCount"), &QLineEdit::textChanged, timer,
              [timer, count](const QString& text) {
                if (text == count) timer->stop();
              });
  // A count that already matches sends no textChanged, so a timer started then would run on past
  // it.
  if (Count() != count) timer->start(1);
  // Runs the event loop while it waits; without that the timer could not fire.
  QTRY_COMPARE(Count(), count);
  disconnect(hold);
}

void SplashTest::init() { ShowSplash(SampleApp()); }

void SplashTest::cleanup() {
  delete splash_;
  unloaded_.reset();
}

void SplashTest::comesUpAsAFramelessCentredSplash() {
  QVERIFY(splash_->windowFlags().testFlag(Qt::FramelessWindowHint));
  QCOMPARE(splash_->windowType(), Qt::Tool);  // kept out of the task bar
  QVERIFY(splash_->windowTitle().isEmpty());
  // Equal smallest and largest sizes mean that the user cannot resize the splash.
  QCOMPARE(splash_->minimumSize(), QSize(412, 322));
  QCOMPARE(splash_->maximumSize(), QSize(412, 322));
  // Leaves room for rounding when a centre falls between two pixels. The distance is the sum of
  // both axes: an offset of (1, -1) gives 2 and passes, (2, 1) gives 3 and fails.
  const QPoint offset =
      splash_->frameGeometry().center() - splash_->screen()->availableGeometry().center();
  QVERIFY2(offset.manhattanLength() <= 2, "not centred");

  QCOMPARE(Count(), QStringLiteral("4"));
  // The count lives in a hidden text box, which the tests read in place of a separate counter.
  QVERIFY(!Child<QLineEdit>("txtCount")->isVisible());
  const auto* timer = Child<QTimer>("Timer1");
  QVERIFY(timer->isActive());
  // A tick a second from a count of 4 keeps the splash up for about four seconds when nobody
  // touches it.
  QCOMPARE(timer->interval(), 1000);
  QCOMPARE(QApplication::focusWidget(), Child<QPushButton>("cmdOK"));

  // This is the size of the picture itself, which is larger than the 357 by 119 label that holds
  // it.
  const QPixmap logo = Child<QLabel>("imgLogo")->pixmap();
  QCOMPARE(logo.size(), QSize(400, 132));
}

void SplashTest::controlsSitAtTheirPlaces_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");  // pixels within the parent; the form's border is 3
  QTest::addRow("Frame1") << "Frame1" << QRect(11, 7, 392, 270);
  QTest::addRow("imgLogo") << "imgLogo" << QRect(16, 16, 357, 119);
  QTest::addRow("lblCopyright") << "lblCopyright" << QRect(16, 172, 357, 17);
  QTest::addRow("lblCompany") << "lblCompany" << QRect(16, 216, 357, 17);
  QTest::addRow("lblWebSite") << "lblWebSite" << QRect(16, 232, 113, 13);
  QTest::addRow("lblWarning") << "lblWarning" << QRect(172, 248, 217, 13);
  QTest::addRow("txtCount") << "txtCount" << QRect(283, 287, 37, 21);
  QTest::addRow("cmdOK") << "cmdOK" << QRect(331, 287, 69, 25);
}

void SplashTest::controlsSitAtTheirPlaces() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  // Looked up as a plain QWidget, so one lookup serves labels, text box, button and frame. The
  // Latin-1 copy of the name lives until the end of the statement, long enough for the call.
  QCOMPARE(Child<QWidget>(name.toLatin1().constData())->geometry(), geometry);
}

void SplashTest::labelsShowTheProgramInformation_data() {
  QTest::addColumn<platform::AppInfo>("app");
  QTest::addColumn<QString>("version");
  QTest::addRow("full") << SampleApp() << "Version 3.0.12";
  platform::AppInfo no_web = SampleApp();
  no_web.web_site.clear();
  QTest::addRow("no web address") << no_web << "Version 3.0.12";
  // Empty strings and zero numbers are still shown as they are: the version line reads "Version
  // 0.0.0" and is not left blank.
  QTest::addRow("all empty") << platform::AppInfo{} << "Version 0.0.0";
  // The longer title tests the width of the fitted label, and major 10 shows that the version is
  // not held to one digit a part.
  platform::AppInfo long_title = SampleApp();
  long_title.title = "Cluewright Deluxe Edition";
  long_title.major = 10;
  QTest::addRow("long title") << long_title << "Version 10.0.12";
}

void SplashTest::labelsShowTheProgramInformation() {
  QFETCH(platform::AppInfo, app);
  QFETCH(QString, version);
  // Takes the place of the splash that init() made with the sample data.
  ShowSplash(app);

  const QString title = QString::fromStdString(app.title);
  QCOMPARE(Child<QLabel>("lblProductName")->text(), title);
  QCOMPARE(Child<QLabel>("lblVersion")->text(), version);
  QCOMPARE(Child<QLabel>("lblCopyright")->text(), QString::fromStdString(app.copyright));
  QCOMPARE(Child<QLabel>("lblCompany")->text(), QString::fromStdString(app.company));
  QCOMPARE(Child<QLabel>("lblWebSite")->text(), QString::fromStdString(app.web_site));
  QCOMPARE(Child<QLabel>("lblWarning")->text(), QString());

  // The two sized-to-fit labels show their whole text, however long.
  for (const char* name : {"lblProductName", "lblVersion"}) {
    const auto* label = Child<QLabel>(name);
    QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), name);
    // The version stands 16 pixels below the title, at 156 against 140. Comparing with a
    // QLatin1String compares the characters, not the two pointers.
    QCOMPARE(label->pos(), QPoint(16, name == QLatin1String("lblVersion") ? 156 : 140));
  }
}

// Each tick is seen on the count, and a timer left running until the splash is gone would
// close it a second time.
void SplashTest::ticksCountDownAndTheFourthCloses() {
  // Built here and not through ShowSplash(), which waits for the window to become active: at 5 ms
  // a tick the count could run down during that wait. Both spies are attached before the event
  // loop runs, so no tick is missed.
  delete splash_;
  splash_ = new ui::frmSplash(SampleApp(), std::chrono::milliseconds(5));
  unloaded_ = std::make_unique<QSignalSpy>(splash_.data(), &ui::frmSplash::Unloaded);
  QSignalSpy counts(Child<QLineEdit>("txtCount"), &QLineEdit::textChanged);
  splash_->show();
  QTRY_VERIFY(splash_.isNull());
  QStringList seen;
  for (const QList<QVariant>& count : counts) seen << count.at(0).toString();
  // Four ticks make three changes of text: 4 to 3, 3 to 2, 2 to 1. The fourth closes the splash
  // without writing a 0.
  QCOMPARE(seen, (QStringList{"3", "2", "1"}));
  QCOMPARE(unloaded_->count(), 1);
}

void SplashTest::timerDrivesTheTicks() {
  // Changing the interval of a running timer restarts it with the new one, so the four ticks take
  // about 20 ms instead of four seconds.
  Child<QTimer>("Timer1")->setInterval(5);
  QTRY_VERIFY(splash_.isNull());
  QCOMPARE(unloaded_->count(), 1);
}

void SplashTest::keys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  // How many ticks pass before the key is pressed: 3 leaves the count at 4 - 3 = 1, the last value
  // before the splash closes by itself.
  QTest::addColumn<int>("ticks");
  QTest::addColumn<bool>("closes");
  // A column takes values of exactly its declared type. A bare Qt::NoModifier is a single enum
  // value, not the KeyboardModifiers of the column, hence this variable and the conversions in the
  // rows below.
  const Qt::KeyboardModifiers none;
  QTest::addRow("letter") << int(Qt::Key_A) << none << 0 << true;
  QTest::addRow("letter at count 1") << int(Qt::Key_Q) << none << 3 << true;
  QTest::addRow("digit") << int(Qt::Key_7) << none << 0 << true;
  QTest::addRow("Space") << int(Qt::Key_Space) << none << 0 << true;
  QTest::addRow("Enter") << int(Qt::Key_Return) << none << 0 << true;
  QTest::addRow("Esc") << int(Qt::Key_Escape) << none << 1 << true;
  QTest::addRow("Backspace") << int(Qt::Key_Backspace) << none << 0 << true;
  QTest::addRow("Shift+letter") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0
                                << true;
  QTest::addRow("arrow") << int(Qt::Key_Left) << none << 0 << false;
  QTest::addRow("Delete") << int(Qt::Key_Delete) << none << 0 << false;
  QTest::addRow("Tab") << int(Qt::Key_Tab) << none << 0 << false;
  QTest::addRow("F1") << int(Qt::Key_F1) << none << 0 << false;
  QTest::addRow("Shift alone") << int(Qt::Key_Shift) << none << 0 << false;
  QTest::addRow("Ctrl alone") << int(Qt::Key_Control) << none << 0 << false;
  QTest::addRow("Alt alone") << int(Qt::Key_Alt) << none << 0 << false;
  QTest::addRow("Alt+letter") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << 0
                              << false;
}

// Keys go to the window, which hands them to the control with the focus, as a user's do.
void SplashTest::keys() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(int, ticks);
  QFETCH(bool, closes);
  if (ticks > 0) TickUntil(QString::number(4 - ticks));

  QTest::keyClick(splash_->windowHandle(), Qt::Key(key), modifiers);

  if (closes) {
    QTRY_VERIFY(splash_.isNull());
    QCOMPARE(unloaded_->count(), 1);
  } else {
    // Lets a close that is merely queued happen before the check. The wait is far shorter than the
    // one-second tick, so the count does not close the splash meanwhile.
    QTest::qWait(20);
    QVERIFY(splash_ && splash_->isVisible());
    QCOMPARE(unloaded_->count(), 0);
  }
}

void SplashTest::clicks_data() {
  QTest::addColumn<QString>("target");
  // Lets a row aim at a bare spot of a control as well as at its middle.
  QTest::addColumn<QPoint>("at");  // within the target; null for its centre
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<bool>("closes");
  QTest::addRow("frame surface") << "Frame1" << QPoint(8, 8) << Qt::LeftButton << true;
  QTest::addRow("frame surface between labels")
      << "Frame1" << QPoint(200, 200) << Qt::LeftButton << true;
  QTest::addRow("OK") << "cmdOK" << QPoint() << Qt::LeftButton << true;
  QTest::addRow("logo") << "imgLogo" << QPoint() << Qt::LeftButton << false;
  QTest::addRow("copyright label") << "lblCopyright" << QPoint(5, 5) << Qt::LeftButton << false;
  QTest::addRow("empty warning label") << "lblWarning" << QPoint() << Qt::LeftButton << false;
  // Frame1 ends at 7 + 270 = 277 pixels down, so height 300 is on the form below it, and 20 across
  // is well left of the count box and the OK button.
  QTest::addRow("form outside the frame")
      << "frmSplash" << QPoint(20, 300) << Qt::LeftButton << false;
  QTest::addRow("frame surface, right button")
      << "Frame1" << QPoint(8, 8) << Qt::RightButton << false;
}

void SplashTest::clicks() {
  QFETCH(QString, target);
  QFETCH(QPoint, at);
  QFETCH(Qt::MouseButton, button);
  QFETCH(bool, closes);
  // findChild() searches the descendants and not the object itself, so the form has to be picked
  // out by name here.
  QWidget* widget =
      target == QLatin1String("frmSplash") ? splash_.data() : Child<QWidget>(qPrintable(target));

  QTest::mouseClick(widget, button, {}, at);

  if (closes) {
    QTRY_VERIFY(splash_.isNull());
    QCOMPARE(unloaded_->count(), 1);
  } else {
    QTest::qWait(20);
    QVERIFY(splash_ && splash_->isVisible());
    QCOMPARE(unloaded_->count(), 0);
  }
}

}  // namespace cluewright

// Supplies main() with a QApplication. The moc output is included after it because a class with
// Q_OBJECT is defined in this source file.
QTEST_MAIN(cluewright::SplashTest)
#include "frm_splash_test.moc"
