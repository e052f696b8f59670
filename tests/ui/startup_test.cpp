/*
 * Starts the program through app::Main and checks what a user meets first: a splash over a hidden
 * main window, the name and icon, and the folders for saved and unsaved puzzles. Where puzzles are
 * kept depends on environment variables, so each test sets those it needs before calling
 * app::Main. The define has to come before the QtTest header; it sends simulated clicks through
 * the window, so they reach widgets the way real ones do.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "startup.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "frm_cluewright.h"
#include "frm_splash.h"

namespace cluewright {

namespace {

// Counts the times a window is shown.
class ShowCounter : public QObject {
 public:
  // The counter is a child of the window it watches, so the window frees it.
  explicit ShowCounter(QWidget* window) : QObject(window) { window->installEventFilter(this); }
  int shows = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    // The base class lets the event through, so counting does not change how the window behaves.
    return QObject::eventFilter(watched, event);
  }
};

// The splash is a top-level window of its own, so it is searched for among those; null once it is
// gone.
ui::frmSplash* Splash() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* splash = qobject_cast<ui::frmSplash*>(window)) return splash;
  }
  return nullptr;
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void mainWindowIsLoadedBehindTheSplashAndShownOnce_data();
  void mainWindowIsLoadedBehindTheSplashAndShownOnce();
  void programWearsItsNameAndIcon();
  void saveFileIsTheProgramFolderAndTheName();
  void unsavedPuzzlesAreKeptInTheStateFolder();

 private:
  // The windows started here keep their puzzles here, not in the user's own state folder.
  QTemporaryDir state_;
};

// QtTest calls this once before the other tests, so the variable is in place before any program
// starts.
void StartupTest::initTestCase() { qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit()); }

void StartupTest::mainWindowIsLoadedBehindTheSplashAndShownOnce_data() {
  QTest::addColumn<QString>("closeBy");
  for (const char* way : {"timer", "key", "OK", "frame"}) QTest::addRow("%s", way) << way;
}

void StartupTest::mainWindowIsLoadedBehindTheSplashAndShownOnce() {
  QFETCH(QString, closeBy);
  platform::AppInfo app{"Cluewright", 1, 2, 3, "(C) Someone", "Someone", "", "/opt/cw"};

  const auto program = app::Main(app);
  ui::frmCluewright* main = &program->main_window();

  // A QPointer turns null when the splash is deleted, which is how the wait further down sees that
  // it has closed.
  QPointer<ui::frmSplash> splash = Splash();
  QVERIFY(splash && splash->isVisible());
  QVERIFY(!main->isVisible());
  QCOMPARE(main->windowTitle(), QStringLiteral("Cluewright"));  // its load step ran
  // Attached while the main window is still hidden, so its one permitted showing is counted.
  const auto* counter = new ShowCounter(main);
  QVERIFY(QTest::qWaitForWindowExposed(splash));

  if (closeBy == QLatin1String("timer")) {
    // Shortens the running timer to 5 ms, so the test need not sit out the normal display time.
    splash->findChild<QTimer*>(QStringLiteral("Timer1"))->setInterval(5);
  } else if (closeBy == QLatin1String("key")) {
    QTest::keyClick(splash->windowHandle(), Qt::Key_X);
  } else if (closeBy == QLatin1String("OK")) {
    QTest::mouseClick(splash->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
  } else {
    // A point near the corner, as the default would be the centre of the frame.
    QTest::mouseClick(splash->findChild<QFrame*>(QStringLiteral("Frame1")), Qt::LeftButton, {},
                      QPoint(5, 5));
  }

  QTRY_VERIFY(splash.isNull());
  QVERIFY(main->isVisible());
  // Gives a second, late showing time to arrive before the count is checked.
  QTest::qWait(20);
  QCOMPARE(counter->shows, 1);
}

void StartupTest::programWearsItsNameAndIcon() {
  platform::AppInfo app{"Cluewright", 1, 0, 0, "", "", "", "."};
  const auto program = app::Main(app);
  // This test has no use for the splash and removes it instead of waiting for it to close.
  delete Splash();

  QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Cluewright"));
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  QVERIFY(sizes.contains(QSize(16, 16)));
  QVERIFY(sizes.contains(QSize(32, 32)));
}

// The folder exactly as the program information gives it, then "/Cluewright.sav"; the per-user
// store lies below the data folder that the environment names, in a folder of the program's title.
void StartupTest::saveFileIsTheProgramFolderAndTheName() {
  // Needed only while app::Main works out the paths; it is removed again before the results are
  // checked.
  qputenv("XDG_DATA_HOME", "/data/of/user");
  platform::AppInfo app{"Cluewright Test", 1, 0, 0, "", "", "", "/some/folder with space"};
  const auto program = app::Main(app);
  delete Splash();
  qunsetenv("XDG_DATA_HOME");

  const textfile::SaveTarget& target = program->services().save_target;
  QCOMPARE(target.path, std::string("/some/folder with space/Cluewright.sav"));
  const QString store = QString::fromStdString(target.user_store);
  QVERIFY2(store.startsWith("/data/of/user/") && store.contains("Cluewright Test"),
           qPrintable(store));
}

// XDG_STATE_HOME when it is absolute, else the home folder's .local/state.
void StartupTest::unsavedPuzzlesAreKeptInTheStateFolder() {
  platform::AppInfo app{"Cluewright", 1, 0, 0, "", "", "", "/opt/cw"};
  // Kept so that HOME can be put back after the cases, which point it at a made-up folder.
  const QByteArray home = qgetenv("HOME");
  const struct {
    const char* state_home;
    const char* expected;
  } cases[] = {{"/state/of/user", "/state/of/user/cluewright"},
               {"relative", "/home/someone/.local/state/cluewright"}};
  qputenv("HOME", "/home/someone");
  for (const auto& c : cases) {
    qputenv("XDG_STATE_HOME", c.state_home);
    // Lives for one pass of the loop, so each program is gone before the next starts with new
    // settings.
    const auto program = app::Main(app);
    delete Splash();
    QCOMPARE(program->services().state_folder, std::string(c.expected));
  }
  qputenv("HOME", home);
  qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit());
}

}  // namespace cluewright

QTEST_MAIN(cluewright::StartupTest)
#include "startup_test.moc"
