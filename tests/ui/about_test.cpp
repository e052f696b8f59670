/*
 * Checks what the About box shows, which program it starts and what it says when it cannot. Most
 * tests fill a registry, put the box over it with a recording launcher and message box, press a
 * key or click, and compare the two records with the expected lists. QtTest calls init and cleanup
 * around every test function and every data row, so each row gets a fresh folder and empty
 * records. Because that folder's path is known only then, the rows hold path templates that Expand
 * fills in at run time. Two tests go further: one starts a real process, the other opens the box
 * from the main window's Help menu with the services that window was given.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>

#include "frm_about.h"
#include "frm_cluewright.h"
#include "launcher.h"
#include "recording_launcher.h"
#include "recording_message_box.h"
#include "registry.h"
#include "temp_folder.h"
#include "window_services.h"

namespace cluewright {

using platform::HKEY_LOCAL_MACHINE;

namespace {

// Searched first: its PATH value is taken as the path of the tool itself.
constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// Searched second, when PATH cannot be read: its MSINFO value is taken as the folder that holds
// the tool.
constexpr const char* kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");
// In a type column this means that the value is not created at all, which differs from a value
// that exists with no bytes.
constexpr int kAbsent = -1;

// A QByteArray does not count its own closing zero in size(), so the zero that ends a registry
// text has to be added as data for Bytes to copy it.
QByteArray Text(const char* text) { return QByteArray(text) + '\0'; }

// Copies by length, so zeros inside the data survive: the number 05 00 00 00 stays four bytes.
std::vector<std::uint8_t> Bytes(const QByteArray& data) { return {data.begin(), data.end()}; }

platform::AppInfo TestApp() {
  platform::AppInfo app;
  app.title = "Cluewright";
  app.major = 1;
  app.minor = 2;
  app.revision = 0;
  app.copyright = "Copyright (C) 2026 Testers";
  return app;
}

}  // namespace

class AboutTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void loadFillsCaptionAndLabels();
  void focusStartsOnOkAndTabsPastTheLabels();
  void sysInfoSearch_data();
  void sysInfoSearch();
  void keys_data();
  void keys();
  void getKeyValueKeepsOutputForOtherTypesAndEmptiesItOnFailure();
  void nonElevatedProcessFindsAndStartsTheMachinesTool();
  void helpAboutMenuOpensTheBoxModally();

 private:
  // A box over the test's registry and launcher, on screen and active.
  std::unique_ptr<ui::frmAbout> ShownBox(platform::Registry& registry,
                                         platform::Launcher& launcher);
  // The template with "{}" made the test's folder and "{pad}" that many "/".
  QByteArray Expand(QByteArray path, qsizetype pad = 0) const;

  std::unique_ptr<test::TempFolder> folder_;
  test::RecordingLauncher launcher_;
  test::RecordingMessageBox messages_;
};

void AboutTest::init() {
  folder_ = std::make_unique<test::TempFolder>();
  // The file has to exist for the rows that expect no message. A path to a missing file is
  // recorded as started as well, but ends in the message.
  folder_->Write("tool", "#!/bin/sh\n", 0755);
  folder_->Write("sysinfo/MSINFO32.EXE", "#!/bin/sh\n", 0755);
  // A folder that exists but lacks the tool, for the second location.
  folder_->MakeFolder("empty");
  // The recorders are members and outlive a row, so what the previous row recorded has to be
  // dropped here.
  launcher_.started.clear();
  messages_.said.clear();
}

void AboutTest::cleanup() { folder_.reset(); }

// Callers declare the registry and launcher before the box, so the box is destroyed before the
// objects it was given.
std::unique_ptr<ui::frmAbout> AboutTest::ShownBox(platform::Registry& registry,
                                                  platform::Launcher& launcher) {
  auto box = std::make_unique<ui::frmAbout>(TestApp(), registry, launcher, messages_);
  box->show();
  QApplication::setActiveWindow(box.get());
  // Only a warning, because QVERIFY returns without a value and so cannot stand in a function that
  // returns one.
  if (!QTest::qWaitForWindowActive(box.get())) qWarning("About box not active");
  return box;
}

// Padding with slashes lengthens a path without changing the file it names. With the default of 0
// the marker simply vanishes, which sysInfoSearch uses to measure a value before it is padded.
QByteArray AboutTest::Expand(QByteArray path, qsizetype pad) const {
  return path.replace("{}", QByteArray::fromStdString(folder_->Path()))
      .replace("{pad}", QByteArray(pad, '/'));
}

void AboutTest::loadFillsCaptionAndLabels() {
  platform::Registry registry([] { return false; });
  // The box is not shown here: the texts and the fixed size have to be in place once it is
  // constructed.
  ui::frmAbout box(TestApp(), registry, launcher_, messages_);
  QCOMPARE(box.windowTitle(), QStringLiteral("About Cluewright"));
  QCOMPARE(box.findChild<QLabel*>("lblTitle")->text(), QStringLiteral("Cluewright"));
  QCOMPARE(box.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version 1.2.0"));
  QCOMPARE(box.findChild<QLabel*>("lblCopyright")->text(),
           QStringLiteral("Copyright (C) 2026 Testers"));
  QCOMPARE(box.findChild<QPushButton*>("cmdSysInfo")->text(), QStringLiteral("&System Info..."));
  QCOMPARE(box.size(), QSize(382, 265));
  // Equal limits keep the user from resizing the box.
  QCOMPARE(box.minimumSize(), box.maximumSize());
}

void AboutTest::focusStartsOnOkAndTabsPastTheLabels() {
  platform::Registry registry([] { return false; });
  const auto box = ShownBox(registry, launcher_);
  QStringList visited;
  // Focus is noted before each Tab, so the fourth pass shows the wrap back to OK.
  for (int i = 0; i < 4; ++i) {
    visited << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(visited, (QStringList{"cmdOK", "picIcon", "cmdSysInfo", "cmdOK"}));
}

void AboutTest::sysInfoSearch_data() {
  QTest::addColumn<int>("pathType");
  QTest::addColumn<QByteArray>("pathData");
  QTest::addColumn<int>("pathLength");  // "{pad}" makes the value this many bytes long
  QTest::addColumn<int>("msinfoType");
  QTest::addColumn<QByteArray>("msinfoData");
  QTest::addColumn<QList<QByteArray>>("started");
  QTest::addColumn<bool>("message");

  const QByteArray tool = "{}/tool";
  // The search joins folder and file name with a backslash, and the launcher receives the path in
  // that form, although init wrote the file with a slash.
  const QByteArray folder_tool = "{}/sysinfo\\MSINFO32.EXE";
  const int sz = platform::REG_SZ;

  QTest::addRow("PATH names the tool")
      << sz << Text(tool) << 0 << kAbsent << QByteArray() << QList{tool} << false;
  // A PATH that can be read settles the search: the missing file is tried and fails, and the tool
  // waiting in the second location is left alone.
  QTest::addRow("PATH names a missing file, second location not tried")
      << sz << Text("{}/missing") << 0 << sz << Text("{}/sysinfo")
      << QList<QByteArray>{"{}/missing"} << true;
  // Empty text counts as found too, so the launcher is asked to start an empty path.
  QTest::addRow("PATH empty text")
      << sz << Text("") << 0 << sz << Text("{}/sysinfo") << QList<QByteArray>{""} << true;
  // GetKeyValue reports success for this type but leaves its output as it was, here empty, so an
  // empty path is started and the second location is skipped.
  QTest::addRow("PATH of another type") << int(platform::REG_EXPAND_SZ) << Text(tool) << 0 << sz
                                        << Text("{}/sysinfo") << QList<QByteArray>{""} << true;
  // Without a closing zero the last character is part of the text and must not be cut off.
  QTest::addRow("PATH text without terminating zero")
      << sz << tool << 0 << kAbsent << QByteArray() << QList{tool} << false;
  // The length is passed because the literal contains zeros. The zero last byte yields no digits;
  // the other three, read back to front, give 00 00 05.
  QTest::addRow("PATH number with a zero high byte")
      << int(platform::REG_DWORD) << QByteArray("\x05\x00\x00\x00", 4) << 0 << kAbsent
      << QByteArray() << QList<QByteArray>{"&h000005"} << true;
  // With no zero at the end all four bytes count: 78 56 34 12 reads back to front as 12345678.
  QTest::addRow("PATH number, last byte first")
      << int(platform::REG_DWORD) << QByteArray("\x78\x56\x34\x12", 4) << 0 << kAbsent
      << QByteArray() << QList<QByteArray>{"&h12345678"} << true;
  const QByteArray long_tool = "{}{pad}/tool";
  // The longest value that is still read; the 1024 bytes include the closing zero.
  QTest::addRow("PATH of exactly 1024 bytes")
      << sz << Text(long_tool) << 1024 << kAbsent << QByteArray() << QList{long_tool} << false;
  // One byte more and PATH counts as unreadable, so the search moves on as if it were missing.
  QTest::addRow("PATH over 1024 bytes, tool in second location")
      << sz << Text(long_tool) << 1025 << sz << Text("{}/sysinfo") << QList{folder_tool} << false;
  // A value without bytes stops the search: nothing is started, not even an empty path, and the
  // message follows.
  QTest::addRow("PATH with no bytes, second location not tried")
      << sz << QByteArray() << 0 << sz << Text("{}/sysinfo") << QList<QByteArray>{} << true;
  QTest::addRow("PATH missing, tool in second location")
      << kAbsent << QByteArray() << 0 << sz << Text("{}/sysinfo") << QList{folder_tool} << false;
  // The second location is checked for the file first, so nothing reaches the launcher, unlike a
  // PATH that names a missing file.
  QTest::addRow("PATH missing, second location without the tool")
      << kAbsent << QByteArray() << 0 << sz << Text("{}/empty") << QList<QByteArray>{} << true;
  // MSINFO is read as a folder, so the file name is added behind the tool's own path and nothing
  // is found there.
  QTest::addRow("PATH missing, second location names the tool itself")
      << kAbsent << QByteArray() << 0 << sz << Text(tool) << QList<QByteArray>{} << true;
  QTest::addRow("both missing") << kAbsent << QByteArray() << 0 << kAbsent << QByteArray()
                                << QList<QByteArray>{} << true;
}

void AboutTest::sysInfoSearch() {
  QFETCH(int, pathType);
  QFETCH(QByteArray, pathData);
  QFETCH(int, pathLength);
  QFETCH(int, msinfoType);
  QFETCH(QByteArray, msinfoData);
  QFETCH(QList<QByteArray>, started);
  QFETCH(bool, message);

  // The value is measured unpadded and the rest filled up. With a folder path of 20 bytes, "/tool"
  // and the closing zero make 26, so 1024 needs a pad of 998.
  const qsizetype pad = pathLength > 0 ? pathLength - Expand(pathData).size() : 0;
  platform::Registry registry([] { return false; });
  if (pathType != kAbsent) {
    registry.SetValue(HKEY_LOCAL_MACHINE, kMsinfoKey, "PATH", pathType,
                      Bytes(Expand(pathData, pad)));
  }
  if (msinfoType != kAbsent) {
    registry.SetValue(HKEY_LOCAL_MACHINE, kLocationKey, "MSINFO", msinfoType,
                      Bytes(Expand(msinfoData)));
  }
  const auto box = ShownBox(registry, launcher_);
  QTest::mouseClick(box->findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);

  std::vector<std::string> expected;
  for (const QByteArray& path : started) {
    // The same pad as in the registry value, or the long paths would not match. Templates without
    // the marker are unaffected.
    expected.push_back(Expand(path, pad).toStdString());
  }
  QCOMPARE(launcher_.started, expected);
  QCOMPARE(messages_.said, message ? QStringList{kUnavailable} : QStringList{});
  QVERIFY(box->isVisible());
  // Whichever way the search ends, the keys it opened have to be closed again.
  QCOMPARE(registry.OpenKeyCount(), 0u);
}

// A row that does not close the box expects the tool to be started instead.
void AboutTest::keys_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("closes");

  QTest::addRow("Enter on OK") << "cmdOK" << int(Qt::Key_Return) << 0 << true;
  // The icon takes focus but has no action of its own, so Enter there acts as OK.
  QTest::addRow("keypad Enter on the icon") << "picIcon" << int(Qt::Key_Enter) << 0 << true;
  QTest::addRow("Esc on OK") << "cmdOK" << int(Qt::Key_Escape) << 0 << true;
  QTest::addRow("Esc on System Info") << "cmdSysInfo" << int(Qt::Key_Escape) << 0 << true;
  QTest::addRow("Enter on System Info") << "cmdSysInfo" << int(Qt::Key_Return) << 0 << false;
  QTest::addRow("Alt+S on OK") << "cmdOK" << int(Qt::Key_S) << int(Qt::AltModifier) << false;
  QTest::addRow("Alt+S on the icon")
      << "picIcon" << int(Qt::Key_S) << int(Qt::AltModifier) << false;
}

void AboutTest::keys() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, closes);

  platform::Registry registry([] { return false; });
  registry.SetValue(HKEY_LOCAL_MACHINE, kMsinfoKey, "PATH", platform::REG_SZ,
                    Bytes(Expand(Text("{}/tool"))));
  const auto box = ShownBox(registry, launcher_);
  auto* target = box->findChild<QWidget*>(focus);
  target->setFocus();
  QCOMPARE(QApplication::focusWidget(), target);

  QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  if (closes) {
    QTRY_VERIFY(!box->isVisible());
    // QDialog's own handling of Esc would give Rejected, so this shows that Esc is routed through
    // OK as well.
    QCOMPARE(box->result(), int(QDialog::Accepted));  // through OK
    // Gives a start that comes late time to show up before the record is checked.
    QTest::qWait(50);
    QVERIFY(launcher_.started.empty());
  } else {
    QTRY_COMPARE(launcher_.started.size(), 1u);
    QVERIFY(box->isVisible());
  }
  QVERIFY(messages_.said.isEmpty());
}

void AboutTest::getKeyValueKeepsOutputForOtherTypesAndEmptiesItOnFailure() {
  platform::Registry registry([] { return false; });
  registry.SetValue(HKEY_LOCAL_MACHINE, kMsinfoKey, "PATH", platform::REG_EXPAND_SZ,
                    Bytes(Text("x")));
  ui::frmAbout box(TestApp(), registry, launcher_, messages_);

  QString value = QStringLiteral("before");
  // Success with the output untouched is how a value of another type is reported.
  QVERIFY(box.GetKeyValue(HKEY_LOCAL_MACHINE, kMsinfoKey, "PATH", value));
  QCOMPARE(value, QStringLiteral("before"));
  // Here the key exists and only the value is missing; the last call below has no key either. Both
  // must return false and empty the output.
  QVERIFY(!box.GetKeyValue(HKEY_LOCAL_MACHINE, kMsinfoKey, "MSINFO", value));
  QCOMPARE(value, QString());
  // Set again, since the previous call emptied it and the next emptying would otherwise go unseen.
  value = QStringLiteral("before");
  QVERIFY(!box.GetKeyValue(HKEY_LOCAL_MACHINE, kLocationKey, "MSINFO", value));
  QCOMPARE(value, QString());
  QCOMPARE(registry.OpenKeyCount(), 0u);
}

void AboutTest::nonElevatedProcessFindsAndStartsTheMachinesTool() {
  const std::string marker = folder_->Path("ran");
  // The script creates the marker file, so the marker proves that the process ran and not merely
  // that a start was requested.
  const std::string tool =
      folder_->Write("bin/sysinfo", "#!/bin/sh\ntouch '" + marker + "'\n", 0755);
  // The view points into tool, which therefore has to outlive it.
  const std::string_view candidates[] = {tool};
  platform::Registry registry = platform::MachineRegistry(candidates, [] { return false; });
  platform::ProcessLauncher launcher;

  // Asking for read and write rights is refused to an ordinary user.
  platform::HKEY key = 0;
  // The box then reads this same key, so its search must manage without write rights.
  QCOMPARE(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMsinfoKey, 0, 0x2003F, &key),
           platform::ERROR_ACCESS_DENIED);

  const auto box = ShownBox(registry, launcher);
  QTest::mouseClick(box->findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);
  // The script runs in a process of its own, so its file may appear some time after the click
  // returns.
  QTRY_VERIFY(std::ifstream(marker).good());
  QVERIFY(messages_.said.isEmpty());
}

// The box is built from the window's services: their program information, registry, launcher and
// message box.
void AboutTest::helpAboutMenuOpensTheBoxModally() {
  test::WindowServices services(folder_->Path());
  services.services.app.title = "Cluewright Test";
  // A path that does not exist makes one click leave traces in both records, the start and the
  // message.
  services.registry.SetValue(HKEY_LOCAL_MACHINE, kMsinfoKey, "PATH", platform::REG_SZ,
                             Bytes(Text("/no/such/tool")));
  ui::frmCluewright window(services.services);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  // The box is modal, so it is looked at and closed from inside its own event loop.
  QString seen;
  // Has to be queued before the trigger below, which does not return until the box is closed.
  QTimer::singleShot(0, &window, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // Leaves seen empty, so a box that did not open fails the comparison below instead of crashing
    // here.
    if (modal == nullptr) return;
    seen = modal->objectName() + " " + modal->windowTitle();
    if (modal->parentWidget() != &window) seen += " without owner";
    // Comes before OK, which closes the box.
    if (auto* info = modal->findChild<QPushButton*>("cmdSysInfo")) info->click();
    if (auto* ok = modal->findChild<QPushButton*>("cmdOK")) ok->click();
  });
  window.findChild<QAction*>("mnuHelpAbout")->trigger();

  QCOMPARE(seen, QStringLiteral("frmAbout About Cluewright Test"));
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QCOMPARE(services.launcher.started, std::vector<std::string>{"/no/such/tool"});
  QCOMPARE(services.messages.said, QStringList{kUnavailable});
}

}  // namespace cluewright

QTEST_MAIN(cluewright::AboutTest)
#include "about_test.moc"
