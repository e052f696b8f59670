#include "placement.h"

#include <QtTest>

namespace cluewright::test {

class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void helpAndPuzzleBothStayInView_data();
  void helpAndPuzzleBothStayInView();
  void userSizeIsKeptWhereItFits();
  void noRoomForAReadablePage();
};

// The main window's frame under a window manager, and in it every box the user types or reads
// in, then the clue and solution boxes alone.
constexpr QSize kCaller{546, 369};
constexpr QRect kInputsInCaller{13, 63, 517, 226};
constexpr QRect kTextsInCaller{13, 63, 517, 173};
constexpr QSize kWanted{922, 625};

enum Clear { kWholeCaller, kInputs, kTexts };

helpviewer::HelpRoom Room(const QRect& screen, const QRect& caller, QSize wanted, QSize least) {
  return {.screen = screen,
          .caller = caller,
          .keep = {kInputsInCaller.translated(caller.topLeft()),
                   kTextsInCaller.translated(caller.topLeft())},
          .wanted = wanted,
          .least = least};
}

QString Shown(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void PlacementTest::helpAndPuzzleBothStayInView_data() {
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<QPoint>("caller_at");  // the caller's top left; (-1, -1): centred
  QTest::addColumn<QSize>("least");       // the readable help: smaller on a scaled screen
  QTest::addColumn<int>("clear_of");
  QTest::addColumn<bool>("caller_moves");
  const QPoint centred(-1, -1);
  const QSize least(500, 360);
  // Scale 1.5 and 2 in the desktop's pixels: the readable page takes fewer of them.
  const QSize least_at_1_5(345, 260);
  const QSize least_at_2(265, 210);
  QTest::addRow("1920x1080, centred: beside")
      << QRect(0, 0, 1920, 1080) << centred << least << +kWholeCaller << false;
  QTest::addRow("1366x768, centred: the window moves aside")
      << QRect(0, 0, 1366, 768) << centred << least << +kWholeCaller << true;
  QTest::addRow("1366x768, at the top left: beside")
      << QRect(0, 0, 1366, 768) << QPoint(0, 0) << least << +kWholeCaller << false;
  QTest::addRow("1024x768, centred: the window moves up")
      << QRect(0, 0, 1024, 768) << centred << least << +kWholeCaller << true;
  QTest::addRow("800x600, centred: below the clue and solution")
      << QRect(0, 0, 800, 600) << centred << QSize(500, 350) << +kTexts << true;
  QTest::addRow("1366x768 at scale 1.5")
      << QRect(0, 0, 911, 512) << centred << least_at_1_5 << +kWholeCaller << true;
  QTest::addRow("1920x1080 at scale 2")
      << QRect(0, 0, 960, 540) << centred << least_at_2 << +kWholeCaller << true;
  QTest::addRow("1920x1080 with a panel, low")
      << QRect(0, 32, 1920, 1048) << QPoint(700, 700) << least << +kWholeCaller << false;
  QTest::addRow("second screen, 1280x1024, centred")
      << QRect(1920, 0, 1280, 1024) << centred << least << +kWholeCaller << true;
  QTest::addRow("1366x768, half off the screen: brought back")
      << QRect(0, 0, 1366, 768) << QPoint(-300, 600) << least << +kWholeCaller << true;
}

void PlacementTest::helpAndPuzzleBothStayInView() {
  QFETCH(QRect, screen);
  QFETCH(QPoint, caller_at);
  QFETCH(QSize, least);
  QFETCH(int, clear_of);
  QFETCH(bool, caller_moves);
  QRect caller(caller_at, kCaller);
  if (caller_at == QPoint(-1, -1)) caller.moveCenter(screen.center());

  const helpviewer::HelpPlace place = helpviewer::PlaceHelp(Room(screen, caller, kWanted, least));
  const QString where = Shown(place.help) + QStringLiteral(" beside ") + Shown(place.caller);
  QVERIFY2(screen.contains(place.help), qPrintable(where));
  QVERIFY2(screen.contains(place.caller), qPrintable(where));
  QCOMPARE(place.caller.size(), kCaller);
  QCOMPARE(place.caller != caller, caller_moves);
  QVERIFY2(place.help.width() >= least.width() && place.help.height() >= least.height(),
           qPrintable(where));
  const QRect kept[] = {place.caller, kInputsInCaller.translated(place.caller.topLeft()),
                        kTextsInCaller.translated(place.caller.topLeft())};
  QVERIFY2(!place.help.intersects(kept[clear_of]), qPrintable(where));
  // Nothing more is covered than there is no room for.
  if (clear_of > kWholeCaller) QVERIFY(place.help.intersects(kept[clear_of - 1]));
}

// A size the user chose is kept where it fits clear of the caller, and fitted to the room where
// it does not, so that it covers nothing of the caller either way.
void PlacementTest::userSizeIsKeptWhereItFits() {
  const QRect screen(0, 0, 1920, 1080);
  QRect caller(QPoint(), kCaller);
  caller.moveCenter(screen.center());
  const QSize least(500, 360);
  for (const QSize size : {QSize(520, 380), QSize(680, 1000)}) {
    const auto place = helpviewer::PlaceHelp(Room(screen, caller, size, least));
    QCOMPARE(place.help.size(), size);
    QCOMPARE(place.caller, caller);
    QVERIFY(!place.help.intersects(caller));
  }
  for (const QSize size : {QSize(1300, 700), QSize(4000, 3000)}) {
    const auto place = helpviewer::PlaceHelp(Room(screen, caller, size, least));
    QVERIFY(screen.contains(place.help));
    QVERIFY(!place.help.intersects(place.caller));
    QVERIFY(place.help.width() <= size.width() && place.help.height() <= size.height());
  }
}

// Too small a screen for a readable page: the clue and solution still stay in view as long as
// there is any room below them; a caller larger than the screen is simply covered.
void PlacementTest::noRoomForAReadablePage() {
  const QSize least(500, 360);
  const QRect small(0, 0, 640, 480);
  QRect caller(QPoint(), kCaller);
  caller.moveCenter(small.center());
  const auto place = helpviewer::PlaceHelp(Room(small, caller, kWanted, least));
  QVERIFY(small.contains(place.help));
  QVERIFY(small.contains(place.caller));
  QVERIFY(!place.help.intersects(kTextsInCaller.translated(place.caller.topLeft())));
  QCOMPARE(place.help.bottom(), small.bottom());
  QCOMPARE(place.help.width(), small.width());

  const QRect tiny(0, 0, 400, 300);
  const auto covered =
      helpviewer::PlaceHelp(Room(tiny, QRect(QPoint(50, 50), kCaller), kWanted, least));
  QVERIFY(tiny.contains(covered.help));
  QCOMPARE(covered.caller.topLeft(), tiny.topLeft());
}

}  // namespace cluewright::test

QTEST_MAIN(cluewright::test::PlacementTest)
#include "placement_test.moc"
