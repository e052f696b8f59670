#include "search_tab.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "viewer_scene.h"

namespace cluewright::test {

// The search tab of the fixture's help window, driven by the keyboard.
class SearchTabTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { scene_ = std::make_unique<ViewerScene>(folder_); }
  void cleanup() { scene_.reset(); }

  void listsHitsAndMarksThemOnThePage();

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
  QCOMPARE(hits->count(), 0);
  QCOMPARE(status->text(), "No topic holds all of these words.");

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

  hits->setFocus();
  QTest::keyClick(hits, Qt::Key_Return);
  QCOMPARE(Browser(window)->source(), QUrl("chm:/other/deep.htm"));
  QStringList marked;
  for (const auto& mark : Browser(window)->extraSelections()) marked << mark.cursor.selectedText();
  QCOMPARE(marked, (QStringList{"Deep", "page"}));

  // Another page shown by other means carries no marks.
  window->findChild<QAction*>("helpBack")->trigger();
  QCOMPARE(Browser(window)->source(), QUrl("chm:/window.htm"));
  QVERIFY(Browser(window)->extraSelections().isEmpty());
}

}  // namespace cluewright::test

QTEST_MAIN(cluewright::test::SearchTabTest)
#include "search_tab_test.moc"
