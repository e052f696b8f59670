/*
 * Drives a help window through its real widgets, found by object name, and checks which page,
 * picture or desktop call results. Help files written once at the start hold the awkward cases: a
 * very deep contents list, pictures outside the file, and links that lead nowhere. Each test run
 * then builds a fresh scene over that shared folder, opens a file by context number, acts on the
 * browser, contents tree or tabs, and compares the browser's source and text. Links that would
 * leave the program are caught by a recorder registered with the desktop services, so nothing is
 * launched.
 */
#include "help_window.h"

#include <QAction>
#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "chm_writer.h"
#include "viewer_scene.h"

namespace cluewright::test {
namespace {

// A list nested as deep as given, then closed, then one more entry at the first level.
std::string DeepContents(int levels) {
  // The name goes into the markup unescaped, so it must hold no quotes or angle brackets. The item
  // is left open, which lets the next list nest under it.
  const auto entry = [](const std::string& name) {
    return R"(<li><object type="text/sitemap"><param name="Name" value=")" + name +
           R"("><param name="Local" value="start.htm"></object>)";
  };
  std::string html = "<ul>";
  // For two levels the result is a list with 0, in it a list with 1, in that an empty list, then
  // two closing tags, and "Last" beside 0 in the outermost list.
  for (int i = 0; i < levels; ++i) html += entry(std::to_string(i)) + "<ul>";
  for (int i = 0; i < levels; ++i) html += "</ul>";
  return html + entry("Last") + "</ul>";
}

// Clicks the link whose text is given, as a user would.
void ClickLink(QTextBrowser* browser, const QString& text) {
  const QTextCursor link = browser->document()->find(text);
  // A failed check returns from this helper only; the calling test goes on and has to fail by its
  // own later checks.
  QVERIFY2(!link.isNull(), qPrintable(text));
  QTextCursor inside(browser->document());
  // Two characters in, the cursor stands within the link's text and not on its edge: for "Gone" it
  // is between "o" and "n". The rectangle is in viewport coordinates, so the click goes to the
  // viewport, and the link must be scrolled into view.
  inside.setPosition(link.selectionStart() + 2);
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(inside).center());
}

// Searches nested entries too and returns the first exact match, or null when there is none.
QTreeWidgetItem* ContentsItem(QWidget* window, const QString& name) {
  const auto found = window->findChild<QTreeWidget*>("helpContents")
                         ->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// Accepts a resource either as a decoded image or as encoded bytes. Anything else gives a null
// image of size 0x0, so the callers' size comparisons also cover a failed load.
QImage AsImage(const QVariant& resource) {
  return resource.userType() == QMetaType::QImage ? resource.value<QImage>()
                                                  : QImage::fromData(resource.toByteArray());
}

}  // namespace
}  // namespace cluewright::test

namespace cluewright::test {

// Stands in for the desktop's handlers of the schemes given, while it lives.
class DesktopRecorder : public QObject {
  Q_OBJECT
 public:
  explicit DesktopRecorder(QStringList schemes) : schemes_(std::move(schemes)) {
    // The handler is called by its name, so Open has to stay a slot that takes one QUrl.
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~DesktopRecorder() override {
    // Handlers are registered for the whole process, so they are withdrawn here to keep one test
    // row from affecting the next.
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
  }

  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened << url; }

 private:
  QStringList schemes_;
};

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  // Runs before every test function and every data row, so messages and windows of one row don't
  // reach another.
  void init() { scene_ = std::make_unique<ViewerScene>(folder_); }
  void cleanup() { scene_.reset(); }

  void linksImagesAndHistory();
  void contentsListTheFileAndOpenTopics();
  void deepContentsAreCapped();
  void missingPageIsToldOnThePage_data();
  void missingPageIsToldOnThePage();
  void pagesGetNothingFromOutsideTheFile_data();
  void pagesGetNothingFromOutsideTheFile();
  void onlyWebAndMailLinksLeave_data();
  void onlyWebAndMailLinksLeave();
  void browserKeepsItsFileWhenTheWindowGoesFirst();
  void escapeClosesTheWindow_data();
  void escapeClosesTheWindow();
  void everyTabShowsInANarrowPane();

 private:
  QWidget* Open(const QString& file, int context) { return scene_->Open(file, context); }
  QString InFolder(const QString& name) const {
    return QString::fromStdString(folder_.Path(name.toStdString()));
  }

  // Serves twice: as the mark by which the picture is recognised, and as a height that the page's
  // text alone must stay below.
  static constexpr QSize kLocalPictureSize{200, 300};

  // Declared before the scene, so it is destroyed after the scene that was built on it.
  TempFolder folder_;
  std::unique_ptr<ViewerScene> scene_;
};

void HelpWindowTest::initTestCase() {
  ChmWriter deep;
  deep.Add("/start.htm", "<html><body><h1>Start</h1></body></html>");
  // Far more levels than the 64 that deepContentsAreCapped expects to find in the tree.
  deep.Add("/toc.hhc", DeepContents(100'000));
  deep.AddContexts({{1001, "start.htm"}});
  deep.AddSystem("toc.hhc", "Deep Help");
  deep.Write(folder_ / "deep.chm");

  // Pages naming a picture of this computer, as a URL and as a bare path, and the same picture
  // stored in the file.
  QImage local(kLocalPictureSize, QImage::Format_RGB32);
  local.fill(Qt::red);
  QVERIFY(local.save(InFolder("local.png")));
  // The same picture encoded in memory, so that the stored copy differs from the outside one only
  // in where it lies.
  QByteArray png;
  QBuffer buffer(&png);
  QVERIFY(buffer.open(QIODevice::WriteOnly) && local.save(&buffer, "PNG"));
  ChmWriter outside;
  const auto page = [](const QString& src) {
    return "<html><body><p>Before</p><img src=\"" + src.toStdString() + "\"></body></html>";
  };
  outside.Add("/url.htm", page(QUrl::fromLocalFile(InFolder("local.png")).toString()));
  outside.Add("/path.htm", page(InFolder("local.png")));
  outside.Add("/inside.htm", page("stored.png"));
  outside.Add("/stored.png", png.toStdString());
  outside.Add("/start.htm", "<html><body><h1>Start</h1></body></html>");
  // The data rows and tests choose their page by these numbers; 1003 is the page without a
  // picture, used for the link tests.
  outside.AddContexts(
      {{1001, "url.htm"}, {1002, "path.htm"}, {1003, "start.htm"}, {1004, "inside.htm"}});
  outside.Write(folder_ / "outside.chm");

  ChmWriter broken;
  // No page missing.htm is added, so this link is broken on purpose.
  broken.Add("/start.htm", "<html><body><h1>Start</h1><a href=\"missing.htm\">Gone</a></body>");
  broken.Add("/toc.hhc", R"(<ul>
    <li><object type="text/sitemap"><param name="Name" value="Outside">
      <param name="Local" value="https://example.org/away.htm"></object>
    <li><object type="text/sitemap"><param name="Name" value="Above">
      <param name="Local" value="../../above.htm"></object></ul>)");
  broken.AddContexts({{1001, "start.htm"}});
  broken.AddSystem("toc.hhc", "Broken Help");
  broken.Write(folder_ / "broken.chm");
}

void HelpWindowTest::linksImagesAndHistory() {
  QWidget* window = Open(FIXTURE_CHM, 1003);
  QVERIFY(window);
  // The click below is aimed by coordinates, so the window has to be on screen first.
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QTextBrowser* browser = Browser(window);
  auto* back = window->findChild<QAction*>("helpBack");
  auto* forward = window->findChild<QAction*>("helpForward");
  QVERIFY(!back->isEnabled() && !forward->isEnabled());

  // The page's picture comes from the file, named relative to the page.
  const QImage picture =
      AsImage(browser->loadResource(QTextDocument::ImageResource, QUrl("dot.png")));
  QCOMPARE(picture.size(), QSize(3, 2));

  ClickLink(browser, "Back to start");
  QTRY_COMPARE(browser->source(), QUrl("chm:/start.htm"));
  QVERIFY(browser->toPlainText().contains("Start page"));

  QVERIFY(back->isEnabled());
  back->trigger();
  // Compared at once, without retrying: the history actions have to change the page before
  // trigger() returns.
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
  // Opening by context number also selects the matching contents entry.
  QCOMPARE(contents->currentItem(), contents->topLevelItem(1));

  // Changing the current item is enough to open its topic; no click is needed.
  contents->setCurrentItem(start->child(0));
  QCOMPARE(Browser(window)->source(), QUrl("chm:/other/deep.htm"));
  QVERIFY(Browser(window)->toPlainText().contains("Deep page"));
  // Opening another topic of the same file must reuse the window, since the tree found earlier is
  // checked again and has to follow the new page.
  Open(FIXTURE_CHM, 1001);
  QCOMPARE(contents->currentItem(), start);
}

void HelpWindowTest::deepContentsAreCapped() {
  QWidget* window = Open("deep.chm", 1001);
  QVERIFY2(window, qPrintable(scene_->messages.join('\n')));
  auto* contents = window->findChild<QTreeWidget*>("helpContents");
  QCOMPARE(contents->topLevelItemCount(), 2);
  // Entries after the cut-off part must keep their own level.
  QCOMPARE(contents->topLevelItem(1)->text(0), "Last");
  // The top entry counts as 1 and each step down adds one, so 64 means a chain of 64 entries, the
  // last without children.
  int depth = 1;
  for (QTreeWidgetItem* item = contents->topLevelItem(0); item->childCount() > 0; ++depth) {
    item = item->child(0);
  }
  QCOMPARE(depth, 64);
}

void HelpWindowTest::missingPageIsToldOnThePage_data() {
  QTest::addColumn<QString>("entry");  // the contents entry to open; empty: click the page's link
  QTest::addColumn<QUrl>("source");
  QTest::addColumn<QString>("name");  // the name the page shows
  QTest::addRow("broken link") << "" << QUrl("chm:/missing.htm") << "/missing.htm";
  QTest::addRow("contents entry on the web")
      << "Outside" << QUrl("https://example.org/away.htm") << "https://example.org/away.htm";
  // The entry's "../../above.htm" climbs past the root; the surplus steps are dropped, leaving
  // /above.htm.
  QTest::addRow("contents entry above the file")
      << "Above" << QUrl("chm:/above.htm") << "/above.htm";
}

void HelpWindowTest::missingPageIsToldOnThePage() {
  QFETCH(QString, entry);
  QFETCH(QUrl, source);
  QFETCH(QString, name);
  // Set up before the window opens, so an https address wrongly passed to the desktop is recorded.
  DesktopRecorder desktop({"https"});
  QWidget* window = Open("broken.chm", 1001);
  QVERIFY2(window, qPrintable(scene_->messages.join('\n')));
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
  // The page itself is the only notice: no desktop call and no message may come with it.
  QVERIFY(desktop.opened.isEmpty());
  QVERIFY(scene_->messages.isEmpty());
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
  QVERIFY2(window, qPrintable(scene_->messages.join('\n')));
  QTextDocument* page = Browser(window)->document();
  QVERIFY(page->toPlainText().contains("Before"));
  // A refused picture may come back as nothing or as some other image; either way its size differs
  // from 200x300, and the comparison is false as the row expects.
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
  QTest::addRow("own handler of a scheme") << QUrl("cluewright-test:run?now") << false;
  QTest::addRow("network share") << QUrl("smb://host/share/tool.exe") << false;
}

void HelpWindowTest::onlyWebAndMailLinksLeave() {
  QFETCH(QUrl, link);
  QFETCH(bool, opened);
  // Names every scheme used in the rows, so a link wrongly let through is recorded and not
  // launched. A row with a new scheme needs it added here.
  DesktopRecorder desktop({"https", "http", "mailto", "file", "cluewright-test", "smb"});
  QWidget* window = Open("outside.chm", 1003);
  QVERIFY(window);
  // Emitting the signal directly skips the page and mouse, so links that no stored page contains
  // can be tried.
  emit Browser(window)->anchorClicked(link);
  const QUrl address = link.adjusted(link.scheme() == "mailto" ? QUrl::RemoveQuery : QUrl::None);
  QCOMPARE(desktop.opened, opened ? QList<QUrl>{address} : QList<QUrl>{});
  QCOMPARE(Browser(window)->source(), QUrl("chm:/start.htm"));
}

void HelpWindowTest::browserKeepsItsFileWhenTheWindowGoesFirst() {
  QWidget* window = Open(FIXTURE_CHM, 1003);
  QVERIFY(window);
  std::unique_ptr<QTextBrowser> browser(Browser(window));
  // Without a parent the browser survives the window's deletion and belongs to the unique_ptr
  // alone; left attached, it would be deleted twice.
  browser->setParent(nullptr);
  delete window;
  // With the window gone, the picture can only load if the browser itself keeps the file usable.
  const QImage picture =
      AsImage(browser->loadResource(QTextDocument::ImageResource, QUrl("dot.png")));
  QCOMPARE(picture.size(), QSize(3, 2));
}

void HelpWindowTest::escapeClosesTheWindow_data() {
  QTest::addColumn<QString>("focus");  // the object name of the widget that has the focus
  QTest::addColumn<int>("tab");
  QTest::addRow("page") << "helpBrowser" << 0;
  QTest::addRow("contents") << "helpContents" << 0;
  QTest::addRow("index filter") << "helpIndexFilter" << 1;
  QTest::addRow("search words") << "helpSearchWords" << 2;
}

void HelpWindowTest::escapeClosesTheWindow() {
  QFETCH(QString, focus);
  QFETCH(int, tab);
  // Becomes null when the window is destroyed, so the wait below checks for deletion and not just
  // for hiding.
  QPointer<QWidget> window = Open(FIXTURE_CHM, 1001);
  QVERIFY(window);
  // A widget on a tab that isn't current is hidden and can't take the focus, so the tab is chosen
  // first.
  window->findChild<QTabWidget*>("helpTabs")->setCurrentIndex(tab);
  QVERIFY(QTest::qWaitForWindowActive(window));
  auto* target = window->findChild<QWidget*>(focus);
  QVERIFY(target);
  target->setFocus();
  QTest::keyClick(target, Qt::Key_Escape);
  QTRY_VERIFY(!window);
  QVERIFY(scene_->caller);
}

void HelpWindowTest::everyTabShowsInANarrowPane() {
  QWidget* window = Open(FIXTURE_CHM, 1001);
  QVERIFY(window);
  auto* tabs = window->findChild<QTabWidget*>("helpTabs");
  QVERIFY(tabs->count() >= 3);
  QTabBar* bar = tabs->tabBar();
  QFont large = bar->font();
  // Large enough to make the tab titles compete for the narrow pane's width.
  large.setPointSize(24);
  bar->setFont(large);
  // A pane as narrow as a small screen leaves it.
  auto* split = window->findChild<QSplitter*>();
  // The sizes add up to more than the splitter has, so they are cut to fit; the first pane may end
  // below 180 but not below its minimum.
  split->setSizes({180, 10'000});
  // Lets pending layout work finish before anything is measured.
  QCoreApplication::processEvents();
  QVERIFY(bar->width() <= tabs->width());
  for (int i = 0; i < tabs->count(); ++i) {
    // Together with the width check above, this means that each tab is visible without scrolling
    // the bar.
    QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(tabs->tabToolTip(i)));
    // The tooltip gives the title in full when the tab is too narrow for it, so it must be free of
    // the "&" that marks a shortcut key.
    QVERIFY(!tabs->tabToolTip(i).isEmpty() && !tabs->tabToolTip(i).contains('&'));
  }
}

}  // namespace cluewright::test

// The classes with Q_OBJECT are defined in this source file, so the generated moc code has to be
// included after them.
QTEST_MAIN(cluewright::test::HelpWindowTest)
#include "help_window_test.moc"
