#include "search_tab.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QThreadPool>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

#include "chm_writer.h"
#include "search_index.h"
#include "viewer_scene.h"

namespace cluewright::test {

// The search tab of the fixture's help window, driven by the keyboard.
class SearchTabTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { scene_ = std::make_unique<ViewerScene>(folder_); }
  void cleanup() { scene_.reset(); }

  void listsHitsAndMarksThemOnThePage();
  void hugePageIsReadOnlyAsFarAsTheCap();
  void indexIsMadeOffTheGuiThreadAndDroppedWhenClosed();

 private:
  TempFolder folder_;
  std::unique_ptr<ViewerScene> scene_;
};

// Enter runs the search; choosing a hit opens its page with the words marked there.
void SearchTabTest::listsHitsAndMarksThemOnThePage() {
  QWidget* window = scene_->Open(FIXTURE_CHM, 1002);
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
  QTRY_COMPARE(status->text(), "No topic holds all of these words.");
  QCOMPARE(hits->count(), 0);

  words->clear();
  QTest::keyClicks(words, "PAGE deep");
  QVERIFY(Browser(window)->extraSelections().isEmpty());
  QTest::keyClick(words, Qt::Key_Return);
  // The title "Deep" and its heading outweigh the start page's link to it.
  QStringList titles;
  for (int row = 0; row < hits->count(); ++row) titles << hits->item(row)->text();
  QCOMPARE(titles, (QStringList{"Deep", "Start"}));
  QCOMPARE(status->text(), "2 topics found.");
  QCOMPARE(Browser(window)->source(), QUrl("chm:/window.htm"));

  // Down in the words walks the hits; Enter there opens the one chosen, with no search again.
  QTest::keyClick(words, Qt::Key_Down);
  QCOMPARE(hits->currentRow(), 1);
  QTest::keyClick(words, Qt::Key_Return);
  QCOMPARE(Browser(window)->source(), QUrl("chm:/start.htm"));
  QCOMPARE(hits->count(), 2);
  // Enter in the list opens its hit too.
  hits->setFocus();
  QTest::keyClick(hits, Qt::Key_Up);
  QTest::keyClick(hits, Qt::Key_Return);
  QCOMPARE(Browser(window)->source(), QUrl("chm:/other/deep.htm"));
  QStringList marked;
  for (const auto& mark : Browser(window)->extraSelections()) marked << mark.cursor.selectedText();
  QCOMPARE(marked, (QStringList{"Deep", "page"}));

  // Another page shown by other means carries no marks.
  window->findChild<QAction*>("helpBack")->trigger();
  QCOMPARE(Browser(window)->source(), QUrl("chm:/start.htm"));
  QVERIFY(Browser(window)->extraSelections().isEmpty());
}

// A page of several megabytes is indexed as far as the cap, so indexing it stays small.
void SearchTabTest::hugePageIsReadOnlyAsFarAsTheCap() {
  ChmWriter writer;
  std::string page = "<html><head><title>Huge</title></head><body><p>needle</p><p>";
  while (page.size() < 3 * helpviewer::kMaxIndexedPageBytes) page += "filler words of a page ";
  writer.Add("/huge.htm", page + "</p><p>haystack</p></body></html>");
  writer.AddContexts({{1001, "huge.htm"}});
  writer.Write(folder_ / "huge.chm");
  QWidget* window = scene_->Open("huge.chm", 1001);
  QVERIFY2(window, qPrintable(scene_->messages.join('\n')));
  window->findChild<QTabWidget*>("helpTabs")->setCurrentIndex(2);
  auto* words = window->findChild<QLineEdit*>("helpSearchWords");
  auto* hits = window->findChild<QListWidget*>("helpSearchHits");
  auto* status = window->findChild<QLabel*>("helpSearchStatus");
  for (const auto& [word, found] : {std::pair{"needle", 1}, std::pair{"haystack", 0}}) {
    words->setText(word);
    QTest::keyClick(words, Qt::Key_Return);
    QTRY_VERIFY(!status->text().startsWith("Indexing"));
    QCOMPARE(hits->count(), found);
  }
}

// The first search starts the index on a thread of its own and waits for it with the window
// working; the words typed by then are searched. Closing stops the index between pages.
void SearchTabTest::indexIsMadeOffTheGuiThreadAndDroppedWhenClosed() {
  struct Indexer {
    std::atomic<bool> release{false};
    std::atomic<bool> on_gui_thread{false};
    std::atomic<bool> stopped{false};
  };
  const auto indexer = std::make_shared<Indexer>();
  const auto make = [indexer, gui = std::this_thread::get_id()](const std::atomic<bool>& stop) {
    indexer->on_gui_thread = std::this_thread::get_id() == gui;
    while (!indexer->release && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    indexer->stopped = stop.load();
    helpviewer::SearchIndex index;
    index.Add(QUrl("chm:/a.htm"), "Alpha", "word");
    return index;
  };

  for (const bool close_first : {false, true}) {
    auto window = std::make_unique<QWidget>();
    auto* tab = new helpviewer::SearchTab(make, window.get());
    window->show();
    auto* words = tab->findChild<QLineEdit*>("helpSearchWords");
    auto* hits = tab->findChild<QListWidget*>("helpSearchHits");
    auto* status = tab->findChild<QLabel*>("helpSearchStatus");
    indexer->release = false;
    indexer->stopped = false;
    indexer->on_gui_thread = true;
    words->setText("nothing");
    QTest::keyClick(words, Qt::Key_Return);
    QCOMPARE(status->text(), "Indexing the help file's pages...");
    QTest::qWait(50);  // events are handled while the index is made
    words->setText("word");
    QTest::keyClick(words, Qt::Key_Return);
    QCOMPARE(status->text(), "Indexing the help file's pages...");
    QCOMPARE(hits->count(), 0);
    if (close_first) {
      window.reset();
      QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
      QVERIFY(indexer->stopped);
    } else {
      indexer->release = true;
      QTRY_COMPARE(hits->count(), 1);
      QCOMPARE(status->text(), "1 topic found.");
      QVERIFY(!indexer->stopped);
    }
    QVERIFY(!indexer->on_gui_thread);
  }
}

}  // namespace cluewright::test

QTEST_MAIN(cluewright::test::SearchTabTest)
#include "search_tab_test.moc"
