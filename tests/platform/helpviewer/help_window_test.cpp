/*
 * Drives the help viewer through the call a program makes for help, then inspects the window that
 * comes back by finding its widgets under their object names. A once-only setup writes the whole,
 * odd and damaged help files into a temporary folder, and the tests then open them by bare name or
 * path. Before a test row runs, a new caller widget and viewer are made and the recorded messages
 * are cleared, so rows do not see one another's windows or errors. Functions ending in _data
 * supply the rows for the test of the same name. Ranking and placement are also checked directly,
 * without a window.
 */
#include <QAction>
#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "chm_writer.h"
#include "damaged_files.h"
#include "help_viewer.h"
#include "launcher.h"
#include "placement.h"
#include "recording_message_box.h"
#include "search_index.h"

namespace {

using cluewright::platform::HelpViewer;
using cluewright::platform::HH_HELP_CONTEXT;
using cluewright::platform::helpviewer::HelpReader;

// Short limits: every file here is read in milliseconds when it is whole.
const HelpReader kReader{HELP_READER, {.cpu_seconds = 2, .wall_clock = std::chrono::seconds(4)}};

// The search goes down through nested children and gives null when there is no such widget; the
// tests use the result unchecked, so the object name is part of what they rely on.
QTextBrowser* Browser(QWidget* window) { return window->findChild<QTextBrowser*>("helpBrowser"); }

// A list nested as deep as given, then closed, then one more entry at the first level.
std::string DeepContents(int levels) {
  // The list item is left open, so a list that follows the entry belongs to it.
  const auto entry = [](const std::string& name) {
    return R"(<li><object type="text/sitemap"><param name="Name" value=")" + name +
           R"("><param name="Local" value="start.htm"></object>)";
  };
  // For two levels this gives: list, entry 0, list, entry 1, list, two closings, Last, one
  // closing. The outermost list is still open after the second loop, which puts Last beside entry
  // 0.
  std::string html = "<ul>";
  for (int i = 0; i < levels; ++i) html += entry(std::to_string(i)) + "<ul>";
  for (int i = 0; i < levels; ++i) html += "</ul>";
  return html + entry("Last") + "</ul>";
}

// Names and lengths of cut copies of a file of the size given.
std::vector<std::pair<QString, qint64>> TruncatedSizes(qint64 whole) {
  // Integer division rounds down: 1001 bytes give cuts of 250, 500, 750 and 1000. The names are
  // used twice, to write the files in initTestCase and to name the rows that open them, so both
  // come from here.
  return {{"truncated_quarter.chm", whole / 4},
          {"truncated_half.chm", whole / 2},
          {"truncated_three_quarters.chm", whole * 3 / 4},
          {"truncated_last_byte.chm", whole - 1}};
}

// Clicks the link whose text is given, as a user would.
void ClickLink(QTextBrowser* browser, const QString& text) {
  // A text that is not on the page gives a null cursor. The check then leaves only this helper,
  // not the calling test, which goes on and fails at its own wait.
  const QTextCursor link = browser->document()->find(text);
  QVERIFY2(!link.isNull(), qPrintable(text));
  QTextCursor inside(browser->document());
  // Two characters in lies within the link, not on its edge, where a click could miss it. Link
  // texts passed here must therefore be longer than two characters.
  inside.setPosition(link.selectionStart() + 2);
  // cursorRect answers in viewport coordinates, so the click goes to the viewport and not to the
  // browser widget. The page must be laid out by then, which is why callers wait for the window to
  // be exposed.
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(inside).center());
}

// Looks through nested entries as well as the first level, and gives the first match, or null when
// the name is absent.
QTreeWidgetItem* ContentsItem(QWidget* window, const QString& name) {
  const auto found = window->findChild<QTreeWidget*>("helpContents")
                         ->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// The keywords the index shows, sub-keywords indented as shown.
QStringList ShownKeywords(const QListWidget* keywords) {
  // Rows that the filter has hidden still count in the list widget, so they have to be skipped
  // here one by one.
  QStringList shown;
  for (int row = 0; row < keywords->count(); ++row) {
    if (!keywords->item(row)->isHidden()) shown << keywords->item(row)->text().trimmed();
  }
  return shown;
}

// A resource can arrive decoded or as the raw bytes of a picture file; both end up as an image. A
// refused resource has no bytes and gives a null image, so its size matches no real picture.
QImage AsImage(const QVariant& resource) {
  return resource.userType() == QMetaType::QImage ? resource.value<QImage>()
                                                  : QImage::fromData(resource.toByteArray());
}

}  // namespace

// Stands in for the desktop's handlers of the schemes given, while it lives.
class DesktopRecorder : public QObject {
  Q_OBJECT
 public:
  // The handler is found by its name as text, so renaming the slot Open without changing this
  // string would break it when the test runs, not when it is built.
  explicit DesktopRecorder(QStringList schemes) : schemes_(std::move(schemes)) {
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  // Handlers are set for the whole process, so they are taken out again for the tests that follow.
  ~DesktopRecorder() override {
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
  }

  // Addresses in the order they were handed to the desktop; an empty list proves that nothing of
  // the given schemes went out.
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened << url; }

 private:
  QStringList schemes_;
};

// Qt Test runs the private slots in the order they are declared, so a new test has to be declared
// among them to run at all. A slot named like a test with _data added gives that test its rows and
// is not run as a test itself.
class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void contextOpensItsTopic_data();
  void contextOpensItsTopic();
  void failureSaysWhyAndOpensNothing_data();
  void failureSaysWhyAndOpensNothing();
  void bareNameLooksBesideTheProgramThenInTheDataFolder();
  void oneWindowPerFile();
  void linksImagesAndHistory();
  void contentsListTheFileAndOpenTopics();
  void deepContentsAreCapped();
  void indexFiltersAndOpensKeywords_data();
  void indexFiltersAndOpensKeywords();
  void indexKeywordOpensOnDoubleClick();
  void searchWantsEveryWordAndRanksByHits_data();
  void searchWantsEveryWordAndRanksByHits();
  void searchTabListsHitsAndMarksThemOnThePage();
  void placedBesideTheCaller_data();
  void placedBesideTheCaller();
  void sizeAndSplitLastTheRun();
  void missingPageIsToldOnThePage_data();
  void missingPageIsToldOnThePage();
  void pagesGetNothingFromOutsideTheFile_data();
  void pagesGetNothingFromOutsideTheFile();
  void onlyWebAndMailLinksLeave_data();
  void onlyWebAndMailLinksLeave();
  void browserKeepsItsFileWhenTheWindowGoesFirst();
  void damagedFileIsToldAndLeavesTheCallerAsItWas_data();
  void damagedFileIsToldAndLeavesTheCallerAsItWas();
  void startedProgramsGetNoDescriptorOfTheHelpFile();

 private:
  // Asks by context number and gives the help window, or null on failure. The cast turns a
  // negative number into a huge unsigned one: -1 becomes the largest value the type holds, which
  // the row for a negative number relies on.
  QWidget* Open(const QString& file, int context) {
    return viewer_->HtmlHelpA(caller_.get(), file.toLocal8Bit().constData(), HH_HELP_CONTEXT,
                              static_cast<std::uintptr_t>(context));
  }
  QString InFolder(const QString& name) const { return folder_.filePath(name); }

  // Used to draw the picture and again to recognise it, by its exact size and by the height it
  // adds to a page.
  static constexpr QSize kLocalPictureSize{200, 300};

  // Lives as long as the test object, and its files go with it. They are written once and shared,
  // so a test should not change them.
  QTemporaryDir folder_;
  // Parent of the help windows: destroying it destroys those still open.
  std::unique_ptr<QWidget> caller_;
  cluewright::test::RecordingMessageBox messages_box_;
  // Bound to the list inside the message box above, so it must be declared after it.
  QStringList& messages_ = messages_box_.said;
  // Built with the message box, so it is declared after it and destroyed before it.
  std::unique_ptr<HelpViewer> viewer_;
};

// Runs once, before the first test and before the functions that supply rows, so the files exist
// by the time a row names them.
void HelpWindowTest::initTestCase() {
  QVERIFY(folder_.isValid());
  // The way other compilers store the numbers: #STRINGS paths relative to the project.
  cluewright::helpviewer_test::ChmWriter writer;
  writer.Add("/html/start.htm", "<html><body><h1>Written start</h1></body></html>");
  writer.Add("/html/more.htm", "<html><body><h1>Written more</h1><a name=\"second\"></a></body>");
  // Number 7 points at a page that is not added to the file, for the row where a mapped number
  // still leads nowhere. 1002 carries an anchor, which has to survive into the address.
  writer.AddContexts({{1001, "html\\start.htm"}, {1002, "html\\more.htm#second"}, {7, "gone.htm"}});
  writer.AddSystem("", "Written Help");
  writer.Write(InFolder("written.chm").toStdString());
  // A copy under a bare name, to be found by searching the viewer's folder and not by its path.
  QVERIFY(QFile::copy(FIXTURE_CHM, InFolder("cluewright.chm")));
  std::ofstream(InFolder("text.chm").toStdString()) << "plain text\n";

  cluewright::helpviewer_test::ChmWriter claiming;
  claiming.Add("/start.htm", "<html><body><h1>Start</h1></body></html>");
  claiming.AddContexts({{1001, "start.htm"}});
  // The table is declared to be 2 to the power of 40 bytes, about 1.1 million million, in a file
  // far smaller. The reader has to report such a file as damaged and not act on the number.
  claiming.Claim("/#IVB", std::uint64_t{1} << 40);
  claiming.Write(InFolder("claiming.chm").toStdString());

  cluewright::helpviewer_test::ChmWriter deep;
  deep.Add("/start.htm", "<html><body><h1>Start</h1></body></html>");
  // Far deeper than the 64 levels the contents tree is expected to show, so handling that took one
  // stack frame per level would be put to the test as well.
  deep.Add("/toc.hhc", DeepContents(100'000));
  deep.AddContexts({{1001, "start.htm"}});
  deep.AddSystem("toc.hhc", "Deep Help");
  deep.Write(InFolder("deep.chm").toStdString());

  // Pages naming a picture of this computer, as a URL and as a bare path, and the same picture
  // stored in the file.
  QImage local(kLocalPictureSize, QImage::Format_RGB32);
  // The picture goes both to disk and into memory as PNG. With the same picture inside and outside
  // the help file, a test that sees it or misses it can only be seeing where it came from.
  local.fill(Qt::red);
  QVERIFY(local.save(InFolder("local.png")));
  QByteArray png;
  QBuffer buffer(&png);
  QVERIFY(buffer.open(QIODevice::WriteOnly) && local.save(&buffer, "PNG"));
  cluewright::helpviewer_test::ChmWriter outside;
  const auto page = [](const QString& src) {
    return "<html><body><p>Before</p><img src=\"" + src.toStdString() + "\"></body></html>";
  };
  // The same disk file is named in two ways, since a check on the file scheme alone would let the
  // bare path through. The third page names the stored copy and shows that pictures do work.
  outside.Add("/url.htm", page(QUrl::fromLocalFile(InFolder("local.png")).toString()));
  outside.Add("/path.htm", page(InFolder("local.png")));
  outside.Add("/inside.htm", page("stored.png"));
  outside.Add("/stored.png", png.toStdString());
  outside.Add("/start.htm", "<html><body><h1>Start</h1></body></html>");
  outside.AddContexts(
      {{1001, "url.htm"}, {1002, "path.htm"}, {1003, "start.htm"}, {1004, "inside.htm"}});
  outside.Write(InFolder("outside.chm").toStdString());
  cluewright::helpviewer_test::ChmWriter broken;
  // The page links to a topic that is not stored, and the two contents entries point outside the
  // file: one to the web, one above its root.
  broken.Add("/start.htm", "<html><body><h1>Start</h1><a href=\"missing.htm\">Gone</a></body>");
  broken.Add("/toc.hhc", R"(<ul>
    <li><object type="text/sitemap"><param name="Name" value="Outside">
      <param name="Local" value="https://example.org/away.htm"></object>
    <li><object type="text/sitemap"><param name="Name" value="Above">
      <param name="Local" value="../../above.htm"></object></ul>)");
  broken.AddContexts({{1001, "start.htm"}});
  broken.AddSystem("toc.hhc", "Broken Help");
  broken.Write(InFolder("broken.chm").toStdString());
  // The file names made here must match those built in
  // damagedFileIsToldAndLeavesTheCallerAsItWas_data, which walks the same list.
  for (const auto& damaged : cluewright::helpviewer_test::DamagedFiles()) {
    damaged.writer.Write(InFolder(QString::fromStdString(damaged.name + ".chm")).toStdString());
  }
  QFile shipped(FIXTURE_CHM);
  QVERIFY(shipped.open(QIODevice::ReadOnly));
  const QByteArray whole = shipped.readAll();
  // Cut anywhere, even by its last byte, the file is damaged, not one lacking a topic.
  for (const auto& [name, size] : TruncatedSizes(whole.size())) {
    // The handle closes at the end of each pass, which flushes the cut copy to disk before a test
    // opens it.
    QFile cut(InFolder(name));
    QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(whole.left(size)) == size);
  }
}

// Runs before each row as well as each test, so a count of messages starts from zero and no window
// size is remembered from an earlier row.
void HelpWindowTest::init() {
  messages_.clear();
  caller_ = std::make_unique<QWidget>();
  caller_->setObjectName("caller");
  caller_->setWindowTitle("Cluewright (not saved)");
  viewer_ = std::make_unique<HelpViewer>(
      std::vector<std::filesystem::path>{folder_.path().toStdString()}, messages_box_, kReader);
}

// The caller goes first, so the help windows it owns are gone before the viewer that made them.
void HelpWindowTest::cleanup() {
  caller_.reset();  // takes its help windows with it
  viewer_.reset();
}

void HelpWindowTest::contextOpensItsTopic_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("context");
  QTest::addColumn<QUrl>("topic");
  QTest::addColumn<QString>("heading");
  QTest::addColumn<QString>("title");
  const QString fixture = FIXTURE_CHM;
  // These rows give a path to the file, while later ones give a bare name that has to be looked up
  // in the viewer's folder.
  QTest::addRow("chmcmd file, 1001") << fixture << 1001 << QUrl("chm:/start.htm") << "Start page"
                                     << "Fixture Help";
  QTest::addRow("chmcmd file, 1002") << fixture << 1002 << QUrl("chm:/window.htm") << "Window page"
                                     << "Fixture Help";
  QTest::addRow("topic in a folder")
      << fixture << 1003 << QUrl("chm:/other/deep.htm") << "Deep page"
      << "Fixture Help";
  QTest::addRow("bare name, found in the folder")
      << "cluewright.chm" << 1002 << QUrl("chm:/window.htm") << "Window page"
      << "Fixture Help";
  // The file stores html\start.htm; the address must come out as chm:/html/start.htm, with forward
  // slashes and starting from the root of the file.
  QTest::addRow("relative paths, 1001")
      << "written.chm" << 1001 << QUrl("chm:/html/start.htm") << "Written start"
      << "Written Help";
  QTest::addRow("relative path with anchor")
      << "written.chm" << 1002 << QUrl("chm:/html/more.htm#second") << "Written more"
      << "Written Help";
}

void HelpWindowTest::contextOpensItsTopic() {
  QFETCH(QString, file);
  QFETCH(int, context);
  QFETCH(QUrl, topic);
  QFETCH(QString, heading);
  QFETCH(QString, title);

  QWidget* window = Open(file, context);
  QVERIFY2(window, qPrintable(messages_.join('\n')));
  QVERIFY(messages_.isEmpty());
  // The two checks belong together: the help window is a child of the caller, so it is destroyed
  // with it, yet it is a window of its own and not drawn inside the caller.
  QCOMPARE(window->parentWidget(), caller_.get());
  QVERIFY(window->isWindow());
  QVERIFY(window->isVisible());
  // The caller must stay usable while help is open.
  QVERIFY(!window->isModal());
  QCOMPARE(window->windowTitle(), title);
  QCOMPARE(Browser(window)->source(), topic);
  QVERIFY2(Browser(window)->toPlainText().contains(heading),
           qPrintable(Browser(window)->toPlainText()));
}

void HelpWindowTest::failureSaysWhyAndOpensNothing_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<unsigned>("command");
  QTest::addColumn<int>("context");
  QTest::addColumn<QStringList>("said");  // parts of the one message; empty: no message

  const QString fixture = FIXTURE_CHM;
  // The message has to name the folder that was searched, so that the user can see where the file
  // was expected.
  QTest::addRow("bare name not in the folder")
      << "absent.chm" << HH_HELP_CONTEXT << 1001
      << QStringList{"Cannot find the help file \"absent.chm\"", folder_.path()};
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
  // The number reaches the viewer as a huge unsigned value, and the message must still show it as
  // the -1 the caller passed.
  QTest::addRow("negative number")
      << fixture << HH_HELP_CONTEXT << -1 << QStringList{"help context number -1"};
  // The number is in the table, but its page is not in the file; the user gets the same kind of
  // message as for an unmapped number.
  QTest::addRow("mapped to a topic the file lacks")
      << "written.chm" << HH_HELP_CONTEXT << 7 << QStringList{"no topic for help context number 7"};
  QTest::addRow("table claiming a huge length")
      << "claiming.chm" << HH_HELP_CONTEXT << 1001
      << QStringList{"claiming.chm\" is damaged or not a help file"};
  // An unsupported command is ignored without a message. The value is written 0u because test data
  // must have exactly the type of its column, here unsigned.
  QTest::addRow("other command") << fixture << 0u << 1001 << QStringList{};
}

void HelpWindowTest::failureSaysWhyAndOpensNothing() {
  QFETCH(QString, file);
  QFETCH(unsigned, command);
  QFETCH(int, context);
  QFETCH(QStringList, said);

  // Calls the viewer directly because Open fixes the command, which these rows vary.
  QVERIFY(!viewer_->HtmlHelpA(caller_.get(), file.toLocal8Bit().constData(), command,
                              static_cast<std::uintptr_t>(context)));
  // The list holds parts of a single message, so its length is not the number of messages. This
  // check also makes sure that messages_[0] exists before the loop reads it.
  QCOMPARE(messages_.size(), said.isEmpty() ? 0 : 1);
  for (const QString& part : said) QVERIFY2(messages_[0].contains(part), qPrintable(messages_[0]));
  QVERIFY(caller_->findChildren<QWidget*>("helpWindow").isEmpty());
}

void HelpWindowTest::bareNameLooksBesideTheProgramThenInTheDataFolder() {
  // Replaces the viewer from init, which looks only in the temporary folder, with one that uses
  // the program's real search folders.
  viewer_ = std::make_unique<HelpViewer>(
      cluewright::platform::HelpSearchFolders(QCoreApplication::applicationDirPath().toStdString()),
      messages_box_, kReader);
  // The build puts the fixture beside this test program.
  QVERIFY(Open("fixture.chm", 1001));
  QVERIFY(!Open("absent.chm", 1001));
  QCOMPARE(messages_.size(), 1);
  const QStringList lines = messages_[0].split('\n');
  // The last two lines of the message are the folders in quotes, in the order they were searched:
  // the program's own first, then the data folder. HELP_DATA_DIR has to be a string literal for
  // the quotes to join onto it.
  QCOMPARE(
      lines.mid(lines.size() - 2),
      (QStringList{'"' + QCoreApplication::applicationDirPath() + '"', "\"" HELP_DATA_DIR "\""}));
}

void HelpWindowTest::oneWindowPerFile() {
  // The guarded pointer turns null when the window is destroyed, which is how the test sees below
  // that closing really deletes it.
  QPointer<QWidget> first = Open(FIXTURE_CHM, 1001);
  QVERIFY(first);
  // The second request must reuse the window and only change its page.
  QCOMPARE(Open(FIXTURE_CHM, 1002), first.data());
  QCOMPARE(Browser(first)->source(), QUrl("chm:/window.htm"));
  QCOMPARE(Open(FIXTURE_CHM, 1001), first.data());
  QCOMPARE(Browser(first)->source(), QUrl("chm:/start.htm"));
  // A failed request leaves the open window as it was.
  QVERIFY(!Open(FIXTURE_CHM, 4711));
  QCOMPARE(Browser(first)->source(), QUrl("chm:/start.htm"));

  QWidget* other = Open("written.chm", 1001);
  QVERIFY(other && other != first);
  QCOMPARE(caller_->findChildren<QWidget*>("helpWindow").size(), 2);

  first->close();
  // Deletion may wait for the event loop, so the test polls for it. After this, asking again has
  // to build a new window and not return the dead one.
  QTRY_VERIFY(!first);
  QWidget* again = Open(FIXTURE_CHM, 1002);
  QVERIFY(again && again != other);
  QCOMPARE(Browser(again)->source(), QUrl("chm:/window.htm"));
}

void HelpWindowTest::linksImagesAndHistory() {
  // This page lies in the folder /other, so a relative name on it resolves differently than on a
  // page at the root.
  QWidget* window = Open(FIXTURE_CHM, 1003);
  QVERIFY(window);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QTextBrowser* browser = Browser(window);
  auto* back = window->findChild<QAction*>("helpBack");
  auto* forward = window->findChild<QAction*>("helpForward");
  // Opening the first page must leave no history, or Back would lead to a blank page.
  QVERIFY(!back->isEnabled() && !forward->isEnabled());

  // The page's picture comes from the file, named relative to the page.
  const QImage picture =
      AsImage(browser->loadResource(QTextDocument::ImageResource, QUrl("dot.png")));
  QCOMPARE(picture.size(), QSize(3, 2));

  ClickLink(browser, "Back to start");
  // The click is checked by polling, while the history actions below must have taken effect as
  // soon as trigger returns.
  QTRY_COMPARE(browser->source(), QUrl("chm:/start.htm"));
  QVERIFY(browser->toPlainText().contains("Start page"));

  QVERIFY(back->isEnabled());
  back->trigger();
  QCOMPARE(browser->source(), QUrl("chm:/other/deep.htm"));
  QVERIFY(forward->isEnabled());
  forward->trigger();
  QCOMPARE(browser->source(), QUrl("chm:/start.htm"));
}

void HelpWindowTest::contentsListTheFileAndOpenTopics() {
  QWidget* window = Open(FIXTURE_CHM, 1002);
  QVERIFY(window);
  auto* contents = window->findChild<QTreeWidget*>("helpContents");
  QCOMPARE(contents->topLevelItemCount(), 2);
  QTreeWidgetItem* start = contents->topLevelItem(0);
  QCOMPARE(start->text(0), "Start");
  QCOMPARE(start->childCount(), 1);
  QCOMPARE(start->child(0)->text(0), "Deep");
  QCOMPARE(contents->topLevelItem(1)->text(0), "Window");
  // Context 1002 shows the Window page, and the tree must already point at its entry.
  QCOMPARE(contents->currentItem(), contents->topLevelItem(1));

  // The link works both ways: choosing an entry, even from code, opens its topic, and opening a
  // topic by number moves the selection to its entry.
  contents->setCurrentItem(start->child(0));
  QCOMPARE(Browser(window)->source(), QUrl("chm:/other/deep.htm"));
  QVERIFY(Browser(window)->toPlainText().contains("Deep page"));
  Open(FIXTURE_CHM, 1001);
  QCOMPARE(contents->currentItem(), start);
}

void HelpWindowTest::deepContentsAreCapped() {
  QWidget* window = Open("deep.chm", 1001);
  QVERIFY2(window, qPrintable(messages_.join('\n')));
  auto* contents = window->findChild<QTreeWidget*>("helpContents");
  // Two entries at the first level show that the closings of lists below the cap are still
  // counted. If they were not, Last would land somewhere inside the deep branch.
  QCOMPARE(contents->topLevelItemCount(), 2);
  QCOMPARE(contents->topLevelItem(1)->text(0), "Last");
  // Starts at 1 for the first-level entry and adds one per step down, so 64 means 63 steps were
  // possible.
  int depth = 1;
  for (QTreeWidgetItem* item = contents->topLevelItem(0); item->childCount() > 0; ++depth) {
    item = item->child(0);
  }
  QCOMPARE(depth, 64);
}

void HelpWindowTest::indexFiltersAndOpensKeywords_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QString>("current");
  QTest::addColumn<QUrl>("opened");  // by Enter; the page shown before when nothing is chosen
  // Delete is a sub-keyword of Keys, and the rows below find it both by its own word and together
  // with its parent.
  const QStringList all{"Deep topics", "Keys", "Delete", "Missing page", "Starting", "Window"};
  QTest::addRow("nothing typed") << "" << all << "Deep topics" << QUrl("chm:/other/deep.htm");
  QTest::addRow("start of a keyword, any case")
      << "WIN" << QStringList{"Window"} << "Window" << QUrl("chm:/window.htm");
  QTest::addRow("keyword that starts with it is chosen over one holding it")
      << "de" << QStringList{"Deep topics", "Delete"} << "Deep topics"
      << QUrl("chm:/other/deep.htm");
  QTest::addRow("sub-keyword, found by its own word")
      << "del" << QStringList{"Delete"} << "Delete" << QUrl("chm:/start.htm");
  // The typed words span parent and child, yet only the child is listed: Keys alone does not match
  // the whole text.
  QTest::addRow("sub-keyword, found with its parent")
      << "keys del" << QStringList{"Delete"} << "Delete" << QUrl("chm:/start.htm");
  // The keyword's page is not in the file. Opening it still changes the address, and the page then
  // says that it was not found.
  QTest::addRow("inside a keyword")
      << "page" << QStringList{"Missing page"} << "Missing page" << QUrl("chm:/nowhere.htm");
  // With nothing left to choose, Enter must leave the page shown before, here the start page from
  // context 1001.
  QTest::addRow("no keyword") << "zebra" << QStringList{} << "" << QUrl("chm:/start.htm");
}

void HelpWindowTest::indexFiltersAndOpensKeywords() {
  QFETCH(QString, typed);
  QFETCH(QStringList, shown);
  QFETCH(QString, current);
  QFETCH(QUrl, opened);
  QWidget* window = Open(FIXTURE_CHM, 1001);
  QVERIFY(window);
  auto* tabs = window->findChild<QTabWidget*>("helpTabs");
  QCOMPARE(tabs->tabText(1), "I&ndex");
  tabs->setCurrentIndex(1);
  auto* filter = window->findChild<QLineEdit*>("helpIndexFilter");
  auto* keywords = window->findChild<QListWidget*>("helpIndexKeywords");
  // Typing real keys, not setting the text, sends the input through the same path as a user's.
  QTest::keyClicks(filter, typed);
  QCOMPARE(ShownKeywords(keywords), shown);
  // The current item is null when the filter leaves no keyword, so it is tested before its text is
  // read.
  QCOMPARE(keywords->currentItem() ? keywords->currentItem()->text().trimmed() : QString(),
           current);
  QTest::keyClick(filter, Qt::Key_Return);
  QCOMPARE(Browser(window)->source(), opened);
  if (opened == QUrl("chm:/nowhere.htm")) {
    QVERIFY(Browser(window)->toPlainText().contains("Page not found"));
  }
}

void HelpWindowTest::indexKeywordOpensOnDoubleClick() {
  QWidget* window = Open(FIXTURE_CHM, 1001);
  QVERIFY(window);
  window->findChild<QTabWidget*>("helpTabs")->setCurrentIndex(1);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  auto* filter = window->findChild<QLineEdit*>("helpIndexFilter");
  auto* keywords = window->findChild<QListWidget*>("helpIndexKeywords");
  // Down in the filter walks the list; the text stays for more typing.
  QTest::keyClick(filter, Qt::Key_Down);
  // The first keyword, Deep topics, is current to begin with, so one step down reaches Keys. The
  // check after it shows that moving through the list does not open a page.
  QCOMPARE(keywords->currentItem()->text(), "Keys");
  QCOMPARE(Browser(window)->source(), QUrl("chm:/start.htm"));
  // value(0) gives null for an empty result, where first() would not be allowed.
  QListWidgetItem* item = keywords->findItems("Window", Qt::MatchExactly).value(0);
  QVERIFY(item);
  const QPoint at = keywords->visualItemRect(item).center();
  // A single click comes before the double click, as it does with a real mouse.
  QTest::mouseClick(keywords->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(keywords->viewport(), Qt::LeftButton, {}, at);
  QCOMPARE(Browser(window)->source(), QUrl("chm:/window.htm"));
}

void HelpWindowTest::searchWantsEveryWordAndRanksByHits_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QStringList>("titles");  // of the hits, in their order
  // The text of Letters holds the word 5 times, Clue and Save once each. Clue, which was added
  // before Save, comes first of those two.
  QTest::addRow("one word, most hits first") << "letter" << QStringList{"Letters", "Clue", "Save"};
  QTest::addRow("any case, punctuation ignored")
      << "LETTER!" << QStringList{"Letters", "Clue", "Save"};
  // The text of Letters holds the two words 6 times and that of Clue 4 times, yet Clue leads,
  // since it also has one of them as its title. Save drops out for lack of clue.
  QTest::addRow("every word wanted") << "letter clue" << QStringList{"Clue", "Letters"};
  // Letters has the word twice in its text and Save only once, so the title hit must count for
  // more than one hit in the text.
  QTest::addRow("word in the title weighs more") << "save" << QStringList{"Save", "Letters"};
  // Part of a word finds nothing, and neither does a longer form: the page Other holds Letters and
  // lettering, and is missing from the results for letter.
  QTest::addRow("whole words only") << "lett" << QStringList{};
  QTest::addRow("one word missing everywhere") << "letter zebra" << QStringList{};
  // A query without a word in it finds nothing, not every page.
  QTest::addRow("no words") << " -- " << QStringList{};
  // The page has Größe with a capital, so ignoring case and splitting into words must both work
  // for letters outside ASCII.
  QTest::addRow("letters beyond ASCII") << "größe" << QStringList{"Clue"};
}

void HelpWindowTest::searchWantsEveryWordAndRanksByHits() {
  QFETCH(QString, query);
  QFETCH(QStringList, titles);
  cluewright::platform::helpviewer::SearchIndex index;
  index.Add(QUrl("chm:/letters.htm"), "Letters",
            "A letter box holds one letter; every letter of the clue. Letter, letter. Save, save.");
  index.Add(QUrl("chm:/clue.htm"), "Clue", "The clue holds each letter. Größe, clue, clue.");
  index.Add(QUrl("chm:/save.htm"), "Save", "Save writes the letter table.");
  index.Add(QUrl("chm:/other.htm"), "Other", "Letters and lettering are other words.");
  // A page without text must do no harm to the index or to the other results.
  index.Add(QUrl("chm:/empty.htm"), "Empty", "");
  QStringList found;
  for (const auto& hit : index.Find(query)) found << hit.title;
  QCOMPARE(found, titles);
}

// Enter runs the search; choosing a hit opens its page with the words marked there.
void HelpWindowTest::searchTabListsHitsAndMarksThemOnThePage() {
  QWidget* window = Open(FIXTURE_CHM, 1002);
  QVERIFY(window);
  auto* tabs = window->findChild<QTabWidget*>("helpTabs");
  QCOMPARE(tabs->tabText(2), "&Search");
  tabs->setCurrentIndex(2);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  auto* words = window->findChild<QLineEdit*>("helpSearchWords");
  auto* hits = window->findChild<QListWidget*>("helpSearchHits");
  auto* status = window->findChild<QLabel*>("helpSearchStatus");

  QTest::keyClicks(words, "zebra");
  QTest::keyClick(words, Qt::Key_Return);
  QCOMPARE(hits->count(), 0);
  QCOMPARE(status->text(), "No topic holds all of these words.");

  words->clear();
  QTest::keyClicks(words, "PAGE deep");
  // Typing alone marks nothing; the search waits for Enter.
  QVERIFY(Browser(window)->extraSelections().isEmpty());
  QTest::keyClick(words, Qt::Key_Return);
  // The title "Deep" and its heading outweigh the start page's link to it.
  QStringList titles;
  for (int row = 0; row < hits->count(); ++row) titles << hits->item(row)->text();
  QCOMPARE(titles, (QStringList{"Deep", "Start"}));
  QCOMPARE(status->text(), "2 topics found.");
  // Listing the hits must not move the reader away from the page being read.
  QCOMPARE(Browser(window)->source(), QUrl("chm:/window.htm"));

  hits->setFocus();
  // No arrow key is pressed first, so the top hit has to be current already for Enter to open it.
  QTest::keyClick(hits, Qt::Key_Return);
  QCOMPARE(Browser(window)->source(), QUrl("chm:/other/deep.htm"));
  QStringList marked;
  for (const auto& mark : Browser(window)->extraSelections()) marked << mark.cursor.selectedText();
  // The marks follow the page, not the query: PAGE deep was typed, and Deep is expected before
  // page, in the page's own spelling.
  QCOMPARE(marked, (QStringList{"Deep", "page"}));

  // Another page shown by other means carries no marks.
  window->findChild<QAction*>("helpBack")->trigger();
  QCOMPARE(Browser(window)->source(), QUrl("chm:/window.htm"));
  QVERIFY(Browser(window)->extraSelections().isEmpty());
}

void HelpWindowTest::placedBesideTheCaller_data() {
  QTest::addColumn<QRect>("caller");
  QTest::addColumn<QSize>("wanted");
  QTest::addColumn<bool>("may_shrink");
  QTest::addColumn<QRect>("placed");
  // The caller ends at 400 and a gap of 4 follows, so the window starts at 404. Its 800 fit into
  // the 876 that remain, and its top lines up with the caller's.
  QTest::addRow("room on the right")
      << QRect(0, 0, 400, 300) << QSize(800, 600) << true << QRect(404, 0, 800, 600);
  // The caller reaches the right edge at 1280, so the window goes left: 880 - 4 - 800 = 76.
  QTest::addRow("room on the left only")
      << QRect(880, 100, 400, 300) << QSize(800, 600) << true << QRect(76, 100, 800, 600);
  // Lined up at 900, the window would end at 1500; it moves up to 1024 - 600 = 424.
  QTest::addRow("caller low on the screen, kept on it")
      << QRect(0, 900, 400, 124) << QSize(800, 600) << true << QRect(404, 424, 800, 600);
  // Left and right leave 364 pixels, above and below 347. Below holds 920 x 347 = 319,240 pixels
  // against 364 x 600 = 218,400 beside, so the window goes there, from 351 + 322 + 4 = 677. Its
  // left edge moves from 368 to 1280 - 920 = 360 to stay on the screen.
  QTest::addRow("centred caller: shrunk to the side that holds most")
      << QRect(368, 351, 544, 322) << QSize(920, 600) << true << QRect(360, 677, 920, 347);
  // The same caller, but the height of 600 stays: the window is pushed up from 677 to 1024 - 600 =
  // 424 and overlaps the caller, since keeping the size matters more.
  QTest::addRow("centred caller, the user's size kept")
      << QRect(368, 351, 544, 322) << QSize(920, 600) << false << QRect(360, 424, 920, 600);
  // No side has room, so shrinking would leave nothing. The window keeps its size and covers the
  // right part of the caller, from 1280 - 920 = 360.
  QTest::addRow("caller fills the screen")
      << QRect(0, 0, 1280, 1024) << QSize(920, 600) << true << QRect(360, 0, 920, 600);
  // The screen limits the size even when shrinking is not allowed.
  QTest::addRow("window larger than the screen")
      << QRect(0, 0, 100, 100) << QSize(4000, 3000) << false << QRect(0, 0, 1280, 1024);
}

void HelpWindowTest::placedBesideTheCaller() {
  QFETCH(QRect, caller);
  QFETCH(QSize, wanted);
  QFETCH(bool, may_shrink);
  QFETCH(QRect, placed);
  // The screen is passed in, so the results do not depend on the display the test runs on.
  const QRect screen(0, 0, 1280, 1024);
  QCOMPARE(cluewright::platform::helpviewer::PlaceBeside(caller, wanted, screen, may_shrink),
           placed);
}

// The first window goes beside the caller; a window closed leaves its size and split to the
// next one of the run, which the viewer makes, not a global.
void HelpWindowTest::sizeAndSplitLastTheRun() {
  // A small caller near the corner leaves room beside it for the help window, which the checks on
  // overlap need.
  caller_->setGeometry(20, 20, 200, 150);
  caller_->show();
  QVERIFY(QTest::qWaitForWindowExposed(caller_.get()));
  QPointer<QWidget> window = Open(FIXTURE_CHM, 1001);
  QVERIFY(window);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QVERIFY(!window->frameGeometry().intersects(caller_->frameGeometry()));
  window->resize(500, 380);
  auto* split = window->findChild<QSplitter*>("helpSplit");
  split->setSizes({130, 370});
  // The splitter's handle needs space too, so 130 and 370 cannot both fit into a width of 500. The
  // sizes it really settled on are read back for the comparison.
  const QList<int> sizes = split->sizes();
  window->close();
  // The window must be gone before the next request, or that request would reuse it and prove
  // nothing about remembered sizes.
  QTRY_VERIFY(!window);

  window = Open(FIXTURE_CHM, 1002);
  QVERIFY(window);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QCOMPARE(window->size(), QSize(500, 380));
  QCOMPARE(window->findChild<QSplitter*>("helpSplit")->sizes(), sizes);
  QVERIFY(!window->frameGeometry().intersects(caller_->frameGeometry()));

  // Another viewer, as another run would have, starts afresh.
  viewer_ = std::make_unique<HelpViewer>(
      std::vector<std::filesystem::path>{folder_.path().toStdString()}, messages_box_, kReader);
  // The window from the earlier viewer is still open under the same caller, so the size must not
  // be picked up from there either.
  QWidget* other = Open("written.chm", 1001);
  QVERIFY(other);
  QVERIFY(other->size() != QSize(500, 380));
}

void HelpWindowTest::missingPageIsToldOnThePage_data() {
  QTest::addColumn<QString>("entry");  // the contents entry to open; empty: click the page's link
  QTest::addColumn<QUrl>("source");
  QTest::addColumn<QString>("name");  // the name the page shows
  QTest::addRow("broken link") << "" << QUrl("chm:/missing.htm") << "/missing.htm";
  // A web address in the contents is not handed to the desktop, unlike a web link clicked on a
  // page; it ends on the page that says nothing was found.
  QTest::addRow("contents entry on the web")
      << "Outside" << QUrl("https://example.org/away.htm") << "https://example.org/away.htm";
  // The entry is stored as ../../above.htm. Steps above the root are dropped, which leaves
  // chm:/above.htm, still an address within the file.
  QTest::addRow("contents entry above the file")
      << "Above" << QUrl("chm:/above.htm") << "/above.htm";
}

void HelpWindowTest::missingPageIsToldOnThePage() {
  QFETCH(QString, entry);
  QFETCH(QUrl, source);
  QFETCH(QString, name);
  // Takes over https while the test runs, so a request to the desktop would be recorded here and
  // no real browser would start.
  DesktopRecorder desktop({"https"});
  QWidget* window = Open("broken.chm", 1001);
  QVERIFY2(window, qPrintable(messages_.join('\n')));
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QTextBrowser* browser = Browser(window);
  if (entry.isEmpty()) {
    ClickLink(browser, "Gone");
  } else {
    QTreeWidgetItem* item = ContentsItem(window, entry);
    QVERIFY(item);
    window->findChild<QTreeWidget*>("helpContents")->setCurrentItem(item);
  }
  QTRY_COMPARE(browser->source(), source);
  const QString page = browser->toPlainText();
  QVERIFY2(page.contains("Page not found") && page.contains(name), qPrintable(page));
  QVERIFY(desktop.opened.isEmpty());
  // The page itself tells of the missing topic; a message box is for help that could not be opened
  // at all.
  QVERIFY(messages_.isEmpty());
}

void HelpWindowTest::pagesGetNothingFromOutsideTheFile_data() {
  QTest::addColumn<int>("context");
  QTest::addColumn<QUrl>("picture");
  QTest::addColumn<bool>("shown");
  const QString local = InFolder("local.png");
  QTest::addRow("file URL") << 1001 << QUrl::fromLocalFile(local) << false;
  QTest::addRow("bare path") << 1002 << QUrl(local) << false;
  QTest::addRow("stored in the file") << 1004 << QUrl("stored.png") << true;
}

void HelpWindowTest::pagesGetNothingFromOutsideTheFile() {
  QFETCH(int, context);
  QFETCH(QUrl, picture);
  QFETCH(bool, shown);
  QWidget* window = Open("outside.chm", context);
  QVERIFY2(window, qPrintable(messages_.join('\n')));
  QTextDocument* page = Browser(window)->document();
  // A refused picture must not cost the reader the rest of the page.
  QVERIFY(page->toPlainText().contains("Before"));
  QCOMPARE(
      AsImage(page->resource(QTextDocument::ImageResource, picture)).size() == kLocalPictureSize,
      shown);
  // Laid out, the page makes room for the picture only when it shows.
  QCOMPARE(page->size().height() > kLocalPictureSize.height(), shown);
}

void HelpWindowTest::onlyWebAndMailLinksLeave_data() {
  QTest::addColumn<QUrl>("link");
  QTest::addColumn<bool>("opened");
  QTest::addRow("https") << QUrl("https://example.org/page") << true;
  QTest::addRow("http") << QUrl("http://example.org/") << true;
  QTest::addRow("mail") << QUrl("mailto:help@example.org") << true;
  QTest::addRow("mail with a query")
      << QUrl("mailto:help@example.org?attach=/home/user/.ssh/id_rsa&subject=x") << true;
  QTest::addRow("local file") << QUrl::fromLocalFile("/usr/share/applications/anything.desktop")
                              << false;
  // The scheme does have a handler during the test and is still refused, so what counts is the
  // scheme itself and not whether something would open it.
  QTest::addRow("own handler of a scheme") << QUrl("cluewright-test:run?now") << false;
  QTest::addRow("network share") << QUrl("smb://host/share/tool.exe") << false;
}

void HelpWindowTest::onlyWebAndMailLinksLeave() {
  QFETCH(QUrl, link);
  QFETCH(bool, opened);
  // Refused schemes are recorded too; otherwise a link that wrongly got out would go unnoticed or
  // start a program.
  DesktopRecorder desktop({"https", "http", "mailto", "file", "cluewright-test", "smb"});
  QWidget* window = Open("outside.chm", 1003);
  QVERIFY(window);
  // The signal is sent directly, so no page with such a link has to be written.
  emit Browser(window)->anchorClicked(link);
  // Gives the address expected at the desktop: a mail link loses its query, others stay whole.
  const QUrl address = link.adjusted(link.scheme() == "mailto" ? QUrl::RemoveQuery : QUrl::None);
  QCOMPARE(desktop.opened, opened ? QList<QUrl>{address} : QList<QUrl>{});
  QCOMPARE(Browser(window)->source(), QUrl("chm:/start.htm"));
}

void HelpWindowTest::browserKeepsItsFileWhenTheWindowGoesFirst() {
  QWidget* window = Open(FIXTURE_CHM, 1003);
  QVERIFY(window);
  std::unique_ptr<QTextBrowser> browser(Browser(window));
  // The browser must leave its parent before the window is deleted, or the window would delete it
  // and the smart pointer would do so a second time.
  browser->setParent(nullptr);
  delete window;
  // The picture is read from the help file only now, so the browser itself has to keep that file
  // available.
  const QImage picture =
      AsImage(browser->loadResource(QTextDocument::ImageResource, QUrl("dot.png")));
  QCOMPARE(picture.size(), QSize(3, 2));
}

void HelpWindowTest::damagedFileIsToldAndLeavesTheCallerAsItWas_data() {
  QTest::addColumn<QString>("file");
  for (const auto& damaged : cluewright::helpviewer_test::DamagedFiles()) {
    const QString name = QString::fromStdString(damaged.name + ".chm");
    // The name goes through "%s" because addRow treats its first argument as a format string.
    QTest::addRow("%s", qPrintable(name)) << name;
  }
  QFile shipped(FIXTURE_CHM);
  // The size comes from the same file that initTestCase cut, though only the names matter here, as
  // the cut copies are already written.
  for (const auto& [name, size] : TruncatedSizes(shipped.size())) {
    QTest::addRow("%s", qPrintable(name)) << name;
  }
}

// Whatever the file does to the reader, this process goes on: one message naming the file, the
// caller as it was, and help can be asked for again.
void HelpWindowTest::damagedFileIsToldAndLeavesTheCallerAsItWas() {
  QFETCH(QString, file);
  // The second round shows that a failure is told again and neither swallowed nor turned into a
  // window by something kept from the first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    QVERIFY(!Open(file, 1001));
    QCOMPARE(messages_.size(), attempt + 1);
    // The message holds the resolved path, and the temporary folder may be reached through a
    // symbolic link, so the expected text resolves it too.
    QCOMPARE(messages_.back(), "The help file \"" + QDir(folder_.path()).canonicalPath() + '/' +
                                   file + "\" is damaged or not a help file.");
  }
  QCOMPARE(caller_->windowTitle(), "Cluewright (not saved)");
  QVERIFY(caller_->findChildren<QWidget*>("helpWindow").isEmpty());
  // The same viewer must still open a whole file, and without adding to the two messages.
  QVERIFY(Open(FIXTURE_CHM, 1001));
  QCOMPARE(messages_.size(), 2);
}

// A program started while help is open, as the About box starts one, inherits no descriptor of
// the help file or of the reader.
void HelpWindowTest::startedProgramsGetNoDescriptorOfTheHelpFile() {
  QVERIFY(Open(FIXTURE_CHM, 1001));
  QVERIFY(Open("written.chm", 1001));
  const QString listing = InFolder("fds.txt");
  const QString script = InFolder("list_fds.sh");
  {
    // The block closes the script before it is started: its text must be on disk, and Linux
    // refuses to run a file that is still open for writing.
    QFile out(script);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The listing is written under another name and then moved, so the file the test waits for is
    // complete as soon as it exists. The descriptors listed are those of ls, which inherits them
    // from the shell and so from this process.
    out.write(("#!/bin/sh\nls -l /proc/self/fd/ > '" + listing + ".part'\nmv '" + listing +
               ".part' '" + listing + "'\n")
                  .toLocal8Bit());
  }
  QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
  cluewright::platform::ProcessLauncher().Start(script.toStdString());
  QTRY_VERIFY(QFile::exists(listing));
  QFile in(listing);
  QVERIFY(in.open(QIODevice::ReadOnly));
  const QString fds = QString::fromLocal8Bit(in.readAll());
  // Guards against passing on an empty listing: ls holds the /proc folder open while it reads it,
  // so that entry is present in a listing that worked.
  QVERIFY2(fds.contains("/proc/"), qPrintable(fds));
  QVERIFY2(!fds.contains(".chm"), qPrintable(fds));
}

// Makes the application object that widgets need and runs the class. The .moc file has to be
// included because the Q_OBJECT classes are declared in this source file and not in a header.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
