// The Help command and F1 in the main window, through to the help window they open.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

#include "frm_cluewright.h"
#include "temp_folder.h"
#include "window_services.h"

namespace cluewright {

namespace {

// What the user can see of the puzzle; help must leave all of it alone.
QStringList PuzzleState(const QWidget& window) {
  // After the title, clue and solution come 26 entries, one a letter, holding the guess and a sign
  // for its box: "l+" is a guess in an enabled box, "-" an empty disabled one.
  QStringList state{window.windowTitle(),
                    window.findChild<QPlainTextEdit*>("txtClue")->toPlainText(),
                    window.findChild<QPlainTextEdit*>("txtSolution")->toPlainText()};
  for (int i = 0; i < 26; ++i) {
    const auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtLetter%1").arg(i));
    state << box->text() + (box->isEnabled() ? "+" : "-");
  }
  return state;
}

}  // namespace

// QTest calls initTestCase once, then init and cleanup around each test and each data row. Every
// row therefore starts with a new window, a puzzle under way and no help window.
class HelpTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void helpIsOwnedByTheWindowThatAsked();

  void askingOpensItsTopic_data();
  void askingOpensItsTopic();
  void helpCommandTwiceAsksTheSameWay();
  void failureAddsNoMessageAndChangesNothing_data();
  void failureAddsNoMessageAndChangesNothing();

 private:
  enum class Way { kHelpCommand, kF1InWindow, kF1OnHelpItem, kF1OnAboutItem };

  // A shown main window with a puzzle under way, whose help is looked up in help_folder.
  void Open(const test::TempFolder& help_folder);
  QAction* Item(const char* name) const { return window_->findChild<QAction*>(name); }
  void Ask(Way way);
  void AskOnly(Way way);
  QList<QWidget*> HelpWindows() const { return window_->findChildren<QWidget*>("helpWindow"); }
  // Gives an empty address unless exactly one help window is open, so comparing it with a topic
  // checks the number of windows too.
  QUrl ShownTopic() const {
    const auto windows = HelpWindows();
    return windows.size() == 1 ? windows[0]->findChild<QTextBrowser*>()->source() : QUrl();
  }

  // The help viewer's messages and the program's own are recorded apart, so a test can tell that a
  // failure was reported by the viewer alone.
  const QStringList& viewer_said() const { return services_->help_messages.said; }
  const QStringList& program_said() const { return services_->messages.said; }

  // The first folder receives the help file. The second gets none, so it can stand for a missing
  // one; it is also where the window's save file would go.
  test::TempFolder help_folder_;
  test::TempFolder empty_folder_;
  std::unique_ptr<test::WindowServices> services_;
  std::unique_ptr<ui::frmCluewright> window_;
};

void HelpTest::initTestCase() {
  // If the copy fails, QTest skips the tests, none of which could show a topic without the file.
  QVERIFY(QFile::copy(FIXTURE_CHM, QString::fromStdString(help_folder_ / "cluewright.chm")));
}

void HelpTest::init() { Open(help_folder_); }

void HelpTest::Open(const test::TempFolder& help_folder) {
  // The old window goes first because it was built on the old services, which the next line
  // destroys.
  window_.reset();
  services_ = std::make_unique<test::WindowServices>(
      empty_folder_.path().string(), std::vector<std::filesystem::path>{help_folder.path()});
  window_ = std::make_unique<ui::frmCluewright>(services_->services);
  window_->show();
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  // Box 24 is Y, which occurs twice in this clue, so the puzzle has a clue, a guess and blanks
  // that help could disturb.
  QTest::keyClicks(window_->findChild<QPlainTextEdit*>("txtClue"), "Uryyb");
  QTest::keyClicks(window_->findChild<QLineEdit*>("txtLetter24"), "l");
}

void HelpTest::cleanup() {
  // Same order as in Open: the window before the services it uses.
  window_.reset();
  services_.reset();
}

// Two main windows, each with its own link: the help window belongs to the one asked.
void HelpTest::helpIsOwnedByTheWindowThatAsked() {
  // Both windows share one set of services, so the viewer has to take the owner from the window
  // that asked. The fixture's own window must end without a help window.
  ui::frmCluewright other(services_->services);
  other.findChild<QAction*>("mnuHelpCluewright")->trigger();
  QVERIFY(QTest::qWaitFor([this] { return !services_->help_viewer.Reading(); }, 15'000));
  QCOMPARE(other.findChildren<QWidget*>("helpWindow").size(), 1);
  QVERIFY(HelpWindows().isEmpty());
}

void HelpTest::Ask(Way way) {
  AskOnly(way);
  // The help file is read on a thread of its own.
  QVERIFY(QTest::qWaitFor([this] { return !services_->help_viewer.Reading(); }, 15'000));
}

// Gives the command without waiting for the help file to be read; Ask adds that wait.
void HelpTest::AskOnly(Way way) {
  QMenu* menu = Item("mnuHelp")->menu();
  switch (way) {
    case Way::kHelpCommand:
      Item("mnuHelpCluewright")->trigger();
      return;
    case Way::kF1InWindow:
      QTest::keyClick(window_->findChild<QPlainTextEdit*>("txtClue"), Qt::Key_F1);
      return;
    case Way::kF1OnHelpItem:
    case Way::kF1OnAboutItem:
      // popup returns at once, where exec would block, so the test can go on to highlight an item
      // and press F1 while the menu is open.
      menu->popup(window_->mapToGlobal(QPoint(20, 20)));
      QVERIFY(QTest::qWaitForWindowExposed(menu));
      menu->setActiveAction(Item(way == Way::kF1OnHelpItem ? "mnuHelpCluewright" : "mnuHelpAbout"));
      QTest::keyClick(menu, Qt::Key_F1);
      QTRY_VERIFY(!menu->isVisible());
      return;
  }
}

void HelpTest::askingOpensItsTopic_data() {
  // item_number is written to the Help item before asking. F1 in the window does not use it: its
  // row has 1001 on the item and still expects the window's own topic, as does F1 on the About
  // item.
  QTest::addColumn<Way>("way");
  QTest::addColumn<int>("item_number");
  QTest::addColumn<QUrl>("topic");
  QTest::addRow("Help command, 1001") << Way::kHelpCommand << 1001 << QUrl("chm:/start.htm");
  QTest::addRow("Help command, another number on the item")
      << Way::kHelpCommand << 1003 << QUrl("chm:/other/deep.htm");
  QTest::addRow("F1 in the window, 1002") << Way::kF1InWindow << 1001 << QUrl("chm:/window.htm");
  QTest::addRow("F1 on the highlighted Help item")
      << Way::kF1OnHelpItem << 1001 << QUrl("chm:/start.htm");
  QTest::addRow("F1 on the item, another number")
      << Way::kF1OnHelpItem << 1003 << QUrl("chm:/other/deep.htm");
  QTest::addRow("F1 on an item without a number")
      << Way::kF1OnAboutItem << 1001 << QUrl("chm:/window.htm");
}

void HelpTest::askingOpensItsTopic() {
  QFETCH(Way, way);
  QFETCH(int, item_number);
  QFETCH(QUrl, topic);

  // Set after the window was built, so the rows with 1003 show that the number is read when help
  // is asked for.
  Item("mnuHelpCluewright")->setProperty("HelpContextID", item_number);
  const QStringList before = PuzzleState(*window_);
  Ask(way);
  QVERIFY2(viewer_said().isEmpty(), qPrintable(viewer_said().join('\n')));
  QCOMPARE(ShownTopic(), topic);
  // The help window is a child of the main window, which is how it is found, yet must stand as a
  // window of its own.
  QVERIFY(HelpWindows()[0]->isWindow());
  QCOMPARE(PuzzleState(*window_), before);
}

void HelpTest::helpCommandTwiceAsksTheSameWay() {
  Ask(Way::kHelpCommand);
  const auto first = HelpWindows();
  QCOMPARE(first.size(), 1);
  QTextBrowser* browser = first[0]->findChild<QTextBrowser*>();
  browser->setSource(QUrl("chm:/window.htm"));  // the user reads on elsewhere

  Ask(Way::kHelpCommand);
  // The same window is used again, not a second one beside it, and it returns to the command's
  // topic from the page the reader had moved to.
  QCOMPARE(HelpWindows(), first);
  QCOMPARE(browser->source(), QUrl("chm:/start.htm"));
  QVERIFY(viewer_said().isEmpty() && program_said().isEmpty());
}

void HelpTest::failureAddsNoMessageAndChangesNothing_data() {
  QTest::addColumn<Way>("way");
  QTest::addColumn<bool>("file_present");
  QTest::addColumn<int>("item_number");
  QTest::addColumn<QString>("viewer_says");
  QTest::addRow("no help file") << Way::kHelpCommand << false << 1001 << "Cannot find";
  QTest::addRow("no help file, F1") << Way::kF1InWindow << false << 1001 << "Cannot find";
  QTest::addRow("unmapped number on the item")
      << Way::kHelpCommand << true << 4711 << "help context number 4711";
}

void HelpTest::failureAddsNoMessageAndChangesNothing() {
  QFETCH(Way, way);
  QFETCH(bool, file_present);
  QFETCH(int, item_number);
  QFETCH(QString, viewer_says);

  if (!file_present) Open(empty_folder_);
  // A failed check inside Open returns from Open alone, so the test has to stop itself here.
  if (QTest::currentTestFailed()) return;
  Item("mnuHelpCluewright")->setProperty("HelpContextID", item_number);
  const QStringList before = PuzzleState(*window_);
  Ask(way);
  Ask(way);  // and the command can be given again
  // One message for each request, with the same words both times: the first failure neither
  // silences nor changes the second.
  QCOMPARE(viewer_said().size(), 2);
  QVERIFY2(viewer_said()[0].contains(viewer_says), qPrintable(viewer_said()[0]));
  QCOMPARE(viewer_said()[1], viewer_said()[0]);
  QVERIFY(program_said().isEmpty());
  QVERIFY(HelpWindows().isEmpty());
  QCOMPARE(PuzzleState(*window_), before);
  // A slow read shows the reading window for a while; the main window is active again after it.
  QTRY_VERIFY(window_->isActiveWindow());
}

}  // namespace cluewright

QTEST_MAIN(cluewright::HelpTest)
#include "help_test.moc"
