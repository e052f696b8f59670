/*
 * Sends help requests to a viewer and checks the windows, messages and reader processes that
 * result. Sample files are written once into a folder that the tests share, while init and cleanup
 * give each data row a new scene, so windows and messages do not carry over. Windows are found as
 * children of the scene's caller, by object name. Tests of slow or hanging reads swap the scene's
 * viewer for one whose reader is a shell script.
 */
#include "help_viewer.h"

#include <signal.h>

#include <QPointer>
#include <QSplitter>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "chm_writer.h"
#include "damaged_files.h"
#include "help_window.h"
#include "launcher.h"
#include "reader_protocol.h"
#include "viewer_scene.h"

namespace cluewright::test {
namespace {

using helpviewer::HelpViewer;
using helpviewer::HH_HELP_CONTEXT;

// Names and lengths of cut copies of a file of the size given.
std::vector<std::pair<QString, qint64>> TruncatedSizes(qint64 whole) {
  // Integer division is fine here, as the exact cut does not matter: 1000 bytes give 250, 500, 750
  // and 999. The names are used both to write the copies and to name the test rows, so the two
  // stay in step.
  return {{"truncated_quarter.chm", whole / 4},
          {"truncated_half.chm", whole / 2},
          {"truncated_three_quarters.chm", whole * 3 / 4},
          {"truncated_last_byte.chm", whole - 1}};
}

}  // namespace
}  // namespace cluewright::test

namespace cluewright::test {

class HelpViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  // Qt Test calls this before each row but after the _data slot has run, so scene_ is null in the
  // _data slots and they may use only folder_.
  void init() { scene_ = std::make_unique<ViewerScene>(folder_); }
  void cleanup() { scene_.reset(); }

  void contextOpensItsTopic_data();
  void contextOpensItsTopic();
  void failureSaysWhyAndOpensNothing_data();
  void failureSaysWhyAndOpensNothing();
  void bareNameLooksBesideTheProgramThenInTheDataFolder();
  void oneWindowPerFile();
  void sizeAndSplitLastTheRun();
  void damagedFileIsToldAndLeavesTheCallerAsItWas_data();
  void damagedFileIsToldAndLeavesTheCallerAsItWas();
  void startedProgramsGetNoDescriptorOfTheHelpFile();
  void readingHoldsNeitherTheCallerNorTheUser();
  void slowFailedReadGivesTheCallerBackTheFocus();

 private:
  // Used where the outcome is checked straight after the call. Tests that need to look at a read
  // still under way call scene_->Ask instead.
  QWidget* Open(const QString& file, int context) { return scene_->Open(file, context); }
  QString InFolder(const QString& name) const {
    return QString::fromStdString(folder_.Path(name.toStdString()));
  }

  // Declared before scene_ so that it is destroyed after it: the scene is built on this folder.
  TempFolder folder_;
  std::unique_ptr<ViewerScene> scene_;
};

void HelpViewerTest::initTestCase() {
  // The way other compilers store the numbers: #STRINGS paths relative to the project.
  ChmWriter writer;
  writer.Add("/html/start.htm", "<html><body><h1>Written start</h1></body></html>");
  writer.Add("/html/more.htm", "<html><body><h1>Written more</h1><a name=\"second\"></a></body>");
  // Number 7 is mapped on purpose to a page that is not stored, which is a different failure from
  // a number without an entry.
  writer.AddContexts({{1001, "html\\start.htm"}, {1002, "html\\more.htm#second"}, {7, "gone.htm"}});
  writer.AddSystem("", "Written Help");
  writer.Write(folder_ / "written.chm");
  // The fixture under another name, for the row that asks by bare name. QFile::copy does not
  // overwrite, so this would fail if the name were already taken.
  QVERIFY(QFile::copy(FIXTURE_CHM, InFolder("cluewright.chm")));
  folder_.Write("text.chm", "plain text\n");

  ChmWriter claiming;
  claiming.Add("/start.htm", "<html><body><h1>Start</h1></body></html>");
  claiming.AddContexts({{1001, "start.htm"}});
  // The number table claims 2^40 bytes, 1 TiB, in a file that is tiny. The topic is whole, so it
  // is the false length that has to make the file count as damaged.
  claiming.Claim("/#IVB", std::uint64_t{1} << 40);
  claiming.Write(folder_ / "claiming.chm");

  ChmWriter crowded = WithTopic();
  // The objects are empty, so it is their number and not their size that goes over the reader's
  // cap.
  for (std::size_t i = 0; i < helpfile::kMaxHelpObjects; ++i)
    crowded.Add("/" + std::to_string(i), "");
  crowded.Write(folder_ / "crowded.chm");

  // damagedFileIsToldAndLeavesTheCallerAsItWas_data builds its file names in the same way; a
  // change here must be made there too.
  for (const auto& damaged : DamagedFiles())
    damaged.writer.Write(folder_ / (damaged.name + ".chm"));
  QFile shipped(FIXTURE_CHM);
  QVERIFY(shipped.open(QIODevice::ReadOnly));
  const QByteArray whole = shipped.readAll();
  // Cut anywhere, even by its last byte, the file is damaged, not one lacking a topic.
  for (const auto& [name, size] : TruncatedSizes(whole.size())) {
    QFile cut(InFolder(name));
    // The file is flushed and closed when cut goes out of scope at the end of each turn, so the
    // copies are complete before a test reads them.
    QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(whole.left(size)) == size);
  }
}

void HelpViewerTest::contextOpensItsTopic_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("context");
  QTest::addColumn<QUrl>("topic");
  QTest::addColumn<QString>("heading");
  QTest::addColumn<QString>("title");
  const QString fixture = FIXTURE_CHM;
  QTest::addRow("chmcmd file, 1001") << fixture << 1001 << QUrl("chm:/start.htm") << "Start page"
                                     << "Fixture Help";
  QTest::addRow("chmcmd file, 1002") << fixture << 1002 << QUrl("chm:/window.htm") << "Window page"
                                     << "Fixture Help";
  QTest::addRow("topic in a folder")
      << fixture << 1003 << QUrl("chm:/other/deep.htm") << "Deep page"
      << "Fixture Help";
  // A name without a folder is looked for in the viewer's search folders, here the scratch folder
  // that holds the copy made in initTestCase.
  QTest::addRow("bare name, found in the folder")
      << "cluewright.chm" << 1002 << QUrl("chm:/window.htm") << "Window page"
      << "Fixture Help";
  QTest::addRow("relative paths, 1001")
      << "written.chm" << 1001 << QUrl("chm:/html/start.htm") << "Written start"
      << "Written Help";
  // The stored path has a backslash; the URL must have a forward slash and keep the anchor as its
  // fragment.
  QTest::addRow("relative path with anchor")
      << "written.chm" << 1002 << QUrl("chm:/html/more.htm#second") << "Written more"
      << "Written Help";
}

void HelpViewerTest::contextOpensItsTopic() {
  QFETCH(QString, file);
  QFETCH(int, context);
  QFETCH(QUrl, topic);
  QFETCH(QString, heading);
  QFETCH(QString, title);

  QWidget* window = Open(file, context);
  // The collected messages are printed on failure, since they say why no window came.
  QVERIFY2(window, qPrintable(scene_->messages.join('\n')));
  QVERIFY(scene_->messages.isEmpty());
  QCOMPARE(window->parentWidget(), scene_->caller.get());
  // A widget with a parent is normally drawn inside it, so being a child of the caller does not
  // yet show that this is a window of its own.
  QVERIFY(window->isWindow());
  QVERIFY(window->isVisible());
  QVERIFY(!window->isModal());
  QCOMPARE(window->windowTitle(), title);
  QCOMPARE(Browser(window)->source(), topic);
  QVERIFY2(Browser(window)->toPlainText().contains(heading),
           qPrintable(Browser(window)->toPlainText()));
}

void HelpViewerTest::failureSaysWhyAndOpensNothing_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<unsigned>("command");
  QTest::addColumn<int>("context");
  QTest::addColumn<QStringList>("said");  // parts of the one message; empty: no message

  const QString fixture = FIXTURE_CHM;
  // The message must also name the folder that was searched.
  QTest::addRow("bare name not in the folder")
      << "absent.chm" << HH_HELP_CONTEXT << 1001
      << QStringList{"Cannot find the help file \"absent.chm\"", folder_.path().c_str()};
  QTest::addRow("path that does not exist")
      << InFolder("nowhere/absent.chm") << HH_HELP_CONTEXT << 1001
      << QStringList{"Cannot find the help file", "nowhere/absent.chm"};
  QTest::addRow("no file name") << "" << HH_HELP_CONTEXT << 1001
                                << QStringList{"Cannot find the help file"};
  QTest::addRow("not a help file") << "text.chm" << HH_HELP_CONTEXT << 1001
                                   << QStringList{"text.chm\" is damaged or not a help file"};
  QTest::addRow("unmapped number")
      << fixture << HH_HELP_CONTEXT << 4711
      << QStringList{"has no topic for help context number 4711", "fixture.chm"};
  // The test casts -1 to std::uintptr_t, which makes it the largest value of that type, yet the
  // message has to show -1 again.
  QTest::addRow("negative number")
      << fixture << HH_HELP_CONTEXT << -1 << QStringList{"help context number -1"};
  QTest::addRow("mapped to a topic the file lacks")
      << "written.chm" << HH_HELP_CONTEXT << 7 << QStringList{"no topic for help context number 7"};
  QTest::addRow("table claiming a huge length")
      << "claiming.chm" << HH_HELP_CONTEXT << 1001
      << QStringList{"claiming.chm\" is damaged or not a help file"};
  // The limit is expected as literal text, so this row has to follow when the number in the
  // viewer's message changes.
  QTest::addRow("more objects than the reader takes")
      << "crowded.chm" << HH_HELP_CONTEXT << 1001
      << QStringList{"crowded.chm\" is too big", "16384 objects"};
  // A command other than HH_HELP_CONTEXT is passed over in silence: no window and no message.
  QTest::addRow("other command") << fixture << 0u << 1001 << QStringList{};
}

void HelpViewerTest::failureSaysWhyAndOpensNothing() {
  QFETCH(QString, file);
  QFETCH(unsigned, command);
  QFETCH(int, context);
  QFETCH(QStringList, said);

  // A null result does not yet mean failure, because the call also returns null while the file is
  // still being read.
  QVERIFY(!scene_->viewer->HtmlHelpA(scene_->caller.get(), file.toLocal8Bit().constData(), command,
                                     static_cast<std::uintptr_t>(context)));
  // Runs the event loop until the read is over, since its message comes only then. A request
  // refused before any read passes at once.
  QVERIFY(QTest::qWaitFor([this] { return !scene_->viewer->Reading(); }, 15'000));
  const QStringList& messages = scene_->messages;
  // Has to come before the loop: QCOMPARE leaves the test on a mismatch, so messages[0] exists
  // whenever said has parts to look for.
  QCOMPARE(messages.size(), said.isEmpty() ? 0 : 1);
  for (const QString& part : said) QVERIFY2(messages[0].contains(part), qPrintable(messages[0]));
  QVERIFY(scene_->caller->findChildren<QWidget*>("helpWindow").isEmpty());
}

void HelpViewerTest::bareNameLooksBesideTheProgramThenInTheDataFolder() {
  // The scene's own viewer searches the scratch folder. This one gets the search folders made from
  // the program's directory, so their real order is tested.
  scene_->viewer = std::make_unique<HelpViewer>(
      helpviewer::HelpSearchFolders(QCoreApplication::applicationDirPath().toStdString()),
      scene_->messages_box, kReader);
  // The build puts the fixture beside this test program.
  QVERIFY(Open("fixture.chm", 1001));
  QVERIFY(!Open("absent.chm", 1001));
  QCOMPARE(scene_->messages.size(), 1);
  // The message ends with the searched folders, one quoted path to a line, in search order. Only
  // these last two lines are compared, so the wording above them may change.
  const QStringList lines = scene_->messages[0].split('\n');
  QCOMPARE(
      lines.mid(lines.size() - 2),
      (QStringList{'"' + QCoreApplication::applicationDirPath() + '"', "\"" HELP_DATA_DIR "\""}));
}

void HelpViewerTest::oneWindowPerFile() {
  // QPointer turns null when the widget is deleted, which lets the test see below that closing the
  // window also destroys it.
  QPointer<QWidget> first = Open(FIXTURE_CHM, 1001);
  QVERIFY(first);
  QCOMPARE(Open(FIXTURE_CHM, 1002), first.data());
  QCOMPARE(Browser(first)->source(), QUrl("chm:/window.htm"));
  QCOMPARE(Open(FIXTURE_CHM, 1001), first.data());
  QCOMPARE(Browser(first)->source(), QUrl("chm:/start.htm"));
  // A failed request leaves the open window as it was.
  QVERIFY(!Open(FIXTURE_CHM, 4711));
  QCOMPARE(Browser(first)->source(), QUrl("chm:/start.htm"));

  QWidget* other = Open("written.chm", 1001);
  QVERIFY(other && other != first);
  QCOMPARE(scene_->caller->findChildren<QWidget*>("helpWindow").size(), 2);

  first->close();
  // Deletion may wait for the event loop, so this is retried rather than checked once.
  QTRY_VERIFY(!first);
  QWidget* again = Open(FIXTURE_CHM, 1002);
  // The new window is compared with other alone: first is null by now, and the freed address could
  // be used again.
  QVERIFY(again && again != other);
  QCOMPARE(Browser(again)->source(), QUrl("chm:/window.htm"));
}

// The first window goes beside the caller; a window closed leaves its size and split to the
// next one of the run, which the viewer makes, not a global.
void HelpViewerTest::sizeAndSplitLastTheRun() {
  QWidget* caller = scene_->caller.get();
  caller->setGeometry(20, 20, 200, 150);
  caller->show();
  // Frame geometry is reliable only once the window system has shown the window, so both windows
  // are waited for before their places are compared.
  QVERIFY(QTest::qWaitForWindowExposed(caller));
  QPointer<QWidget> window = Open(FIXTURE_CHM, 1001);
  QVERIFY(window);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QVERIFY(!window->frameGeometry().intersects(caller->frameGeometry()));
  // Narrower than it wants to be beside the caller, it gives the page its room before the contents.
  QVERIFY(window->width() < 920);
  QTRY_VERIFY(Browser(window)->viewport()->width() >= helpviewer::kReadablePage.width());
  window->resize(500, 380);
  auto* split = window->findChild<QSplitter*>("helpSplit");
  split->setSizes({130, 370});
  // The sizes are read back because the splitter's handle takes part of the 500 pixels, and the
  // panes then differ a little from the 130 and 370 asked for.
  const QList<int> sizes = split->sizes();
  window->close();
  // The first window must be gone, or the next request for the same file would reuse it and prove
  // nothing about remembered sizes.
  QTRY_VERIFY(!window);

  window = Open(FIXTURE_CHM, 1002);
  QVERIFY(window);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QCOMPARE(window->size(), QSize(500, 380));
  QCOMPARE(window->findChild<QSplitter*>("helpSplit")->sizes(), sizes);
  // The remembered size must not cost the placement: the second window still keeps clear of the
  // caller.
  QVERIFY(!window->frameGeometry().intersects(caller->frameGeometry()));

  // Another viewer, as another run would have, starts afresh.
  scene_->viewer = std::make_unique<HelpViewer>(std::vector<std::filesystem::path>{folder_.path()},
                                                scene_->messages_box, kReader);
  QWidget* other = Open("written.chm", 1001);
  QVERIFY(other);
  QVERIFY(other->size() != QSize(500, 380));
}

void HelpViewerTest::damagedFileIsToldAndLeavesTheCallerAsItWas_data() {
  QTest::addColumn<QString>("file");
  ChmWriter crowded = WithTopic();
  for (std::size_t i = 0; i < helpfile::kMaxHelpObjects; ++i)
    crowded.Add("/" + std::to_string(i), "");
  crowded.Write(folder_ / "crowded.chm");

  for (const auto& damaged : DamagedFiles()) {
    const QString name = QString::fromStdString(damaged.name + ".chm");
    QTest::addRow("%s", qPrintable(name)) << name;
  }
  // QFile::size works by name, so the file need not be opened to get the same lengths that
  // initTestCase cut to.
  QFile shipped(FIXTURE_CHM);
  for (const auto& [name, size] : TruncatedSizes(shipped.size())) {
    QTest::addRow("%s", qPrintable(name)) << name;
  }
}

// Whatever the file does to the reader, this process goes on: one message naming the file, the
// caller as it was, and help can be asked for again.
void HelpViewerTest::damagedFileIsToldAndLeavesTheCallerAsItWas() {
  QFETCH(QString, file);
  const QStringList& messages = scene_->messages;
  // The second attempt shows that a failed read is neither remembered as done nor left pending:
  // the file is read and reported again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    QVERIFY(!Open(file, 1001));
    QCOMPARE(messages.size(), attempt + 1);
    // The message gives the resolved path, so the expected one is made canonical as well; a
    // temporary folder reached through a symbolic link would not match otherwise.
    QCOMPARE(messages.back(), "The help file \"" + QDir(InFolder("")).canonicalPath() + '/' + file +
                                  "\" is damaged or not a help file.");
  }
  QCOMPARE(scene_->caller->windowTitle(), "Cluewright (not saved)");
  QVERIFY(scene_->caller->findChildren<QWidget*>("helpWindow").isEmpty());
  QVERIFY(Open(FIXTURE_CHM, 1001));
  // Still the two messages of the failed attempts: opening a whole file afterwards adds none.
  QCOMPARE(messages.size(), 2);
}

// A program started while help is open, as the About box starts one, inherits no descriptor of
// the help file or of the reader.
void HelpViewerTest::startedProgramsGetNoDescriptorOfTheHelpFile() {
  QVERIFY(Open(FIXTURE_CHM, 1001));
  QVERIFY(Open("written.chm", 1001));
  const QString listing = InFolder("fds.txt");
  // The listing is written under a temporary name and then renamed, so once the final name exists
  // its content is complete. Neither name may contain ".chm", as the listing includes the script's
  // own output file.
  const std::string script = folder_.Write("list_fds.sh",
                                           ("#!/bin/sh\nls -l /proc/self/fd/ > '" + listing +
                                            ".part'\nmv '" + listing + ".part' '" + listing + "'\n")
                                               .toStdString(),
                                           0500);
  platform::ProcessLauncher().Start(script);
  QTRY_VERIFY(QFile::exists(listing));
  QFile in(listing);
  QVERIFY(in.open(QIODevice::ReadOnly));
  const QString fds = QString::fromLocal8Bit(in.readAll());
  // ls has the folder it lists open, so a /proc/ entry must appear. Without this check an empty
  // listing would pass the next one.
  QVERIFY2(fds.contains("/proc/"), qPrintable(fds));
  QVERIFY2(!fds.contains(".chm"), qPrintable(fds));
}

// A reader that hangs: the request returns at once and the event loop runs, with a window that
// says the file is being read. Asking again, or closing that window, ends the reader.
void HelpViewerTest::readingHoldsNeitherTheCallerNorTheUser() {
  const std::string pids = folder_ / "pids";
  // exec keeps the shell's process number, so the number written to the file is that of the
  // sleeping process that has to be ended.
  const std::string hang =
      folder_.Write("hang.sh", "#!/bin/sh\necho $$ >> '" + pids + "'\nexec sleep 60\n", 0700);
  scene_->viewer = std::make_unique<HelpViewer>(
      std::vector<std::filesystem::path>{folder_.path()}, scene_->messages_box,
      helpfile::HelpReader{hang, {.cpu_seconds = 2, .wall_clock = std::chrono::seconds(30)}});
  const auto started = [&pids] {
    std::vector<pid_t> found;
    std::ifstream in(pids);
    for (pid_t pid; in >> pid;) found.push_back(pid);
    return found;
  };
  // Signal 0 sends nothing and only tests whether the process exists. It still succeeds for a
  // child that has ended but was not waited for, so this also checks that the viewer reaps its
  // readers.
  const auto gone = [](pid_t pid) { return ::kill(pid, 0) != 0; };
  // The window can exist before it is shown, so finding it is not enough; it counts once it is
  // visible.
  const auto loading = [this] {
    auto* window = scene_->caller->findChild<QWidget*>("helpLoading");
    return window != nullptr && window->isVisible() ? window : nullptr;
  };

  QVERIFY(!scene_->Ask(FIXTURE_CHM, 1001));
  QVERIFY(scene_->viewer->Reading());
  QTRY_VERIFY(loading());
  QTRY_COMPARE(started().size(), 1u);

  QVERIFY(!scene_->Ask(FIXTURE_CHM, 1002));
  // The script adds a line per start, so two numbers mean that the second request started a reader
  // of its own.
  QTRY_COMPARE(started().size(), 2u);
  QTRY_VERIFY(gone(started()[0]));
  // The newer reader must survive the end of the older one.
  QVERIFY(!gone(started()[1]));
  QTRY_VERIFY(loading());

  loading()->close();
  QTRY_VERIFY(!scene_->viewer->Reading());
  QTRY_VERIFY(gone(started()[1]));
  // Neither a replaced request nor one the user closed is a failure to report.
  QVERIFY(scene_->messages.isEmpty());
  QVERIFY(scene_->caller->findChildren<QWidget*>("helpWindow").isEmpty());
}

// A read slow enough to show its window, then failing: the window that asked is active again,
// as it was before it asked.
void HelpViewerTest::slowFailedReadGivesTheCallerBackTheFocus() {
  // One second gives the loading window time to appear, and the exit status of 1 then makes the
  // read fail.
  const std::string slow = folder_.Write("slow.sh", "#!/bin/sh\nsleep 1\nexit 1\n", 0700);
  scene_->viewer = std::make_unique<HelpViewer>(
      std::vector<std::filesystem::path>{folder_.path()}, scene_->messages_box,
      helpfile::HelpReader{slow, {.cpu_seconds = 2, .wall_clock = std::chrono::seconds(30)}});
  QWidget& caller = *scene_->caller;
  caller.show();
  caller.activateWindow();
  // The caller has to be active first, or finding it active at the end would not show that the
  // focus came back.
  QVERIFY(QTest::qWaitForWindowActive(&caller));

  QVERIFY(!scene_->Ask(FIXTURE_CHM, 1001));
  // The window is already there when Ask returns, though still hidden, so it can be looked up
  // without waiting.
  auto* loading = caller.findChild<QWidget*>("helpLoading");
  QVERIFY(loading != nullptr);
  QTRY_VERIFY(loading->isActiveWindow());  // shown once the read has taken a moment
  // Longer than the default wait, to leave room for the script's sleep on a busy machine.
  QTRY_VERIFY_WITH_TIMEOUT(!scene_->viewer->Reading(), 15'000);
  QCOMPARE(scene_->messages.size(), 1);
  // Activation is up to the window system and arrives as an event, so it is waited for.
  QTRY_VERIFY(caller.isActiveWindow());
}

}  // namespace cluewright::test

QTEST_MAIN(cluewright::test::HelpViewerTest)
#include "help_viewer_test.moc"
