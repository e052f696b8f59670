#include "placement.h"

#include <QtTest>

namespace cluewright::test {

class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void helpAndCallerBothStayInView_data();
  void helpAndCallerBothStayInView();
  void userSizeIsKept();
};

// The main window's frame, and where its clue and solution lie in it.
constexpr QSize kCaller{544, 352};
constexpr QRect kKeepInCaller{6, 50, 520, 180};

void PlacementTest::helpAndCallerBothStayInView_data() {
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<QPoint>("caller_at");  // the caller's top left; (-1, -1): centred
  QTest::addColumn<bool>("beside");
  const QPoint centred(-1, -1);
  QTest::addRow("800x600, centred") << QRect(0, 0, 800, 600) << centred << false;
  QTest::addRow("1024x768, centred") << QRect(0, 0, 1024, 768) << centred << false;
  QTest::addRow("1024x768, at the top left") << QRect(0, 0, 1024, 768) << QPoint(0, 0) << false;
  QTest::addRow("1280x1024, centred") << QRect(0, 0, 1280, 1024) << centred << false;
  QTest::addRow("1366x768, centred") << QRect(0, 0, 1366, 768) << centred << false;
  QTest::addRow("1366x768, at the top left") << QRect(0, 0, 1366, 768) << QPoint(0, 0) << true;
  QTest::addRow("1366x768, at the right edge")
      << QRect(0, 0, 1366, 768) << QPoint(1366 - 544, 100) << true;
  QTest::addRow("1920x1080, centred") << QRect(0, 0, 1920, 1080) << centred << true;
  QTest::addRow("1920x1080 with a panel, low")
      << QRect(0, 32, 1920, 1048) << QPoint(700, 700) << true;
  QTest::addRow("2560x1440, centred") << QRect(0, 0, 2560, 1440) << centred << true;
  QTest::addRow("second screen, 1280x1024")
      << QRect(1920, 0, 1280, 1024) << QPoint(2288, 336) << false;
}

void PlacementTest::helpAndCallerBothStayInView() {
  QFETCH(QRect, screen);
  QFETCH(QPoint, caller_at);
  QFETCH(bool, beside);
  QRect caller(caller_at, kCaller);
  if (caller_at == QPoint(-1, -1)) caller.moveCenter(screen.center());
  const QRect keep = kKeepInCaller.translated(caller.topLeft());

  const QRect help = helpviewer::PlaceHelp(caller, keep, QSize(920, 600), screen, true);
  QVERIFY2(screen.contains(help), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                 .arg(help.x())
                                                 .arg(help.y())
                                                 .arg(help.width())
                                                 .arg(help.height())));
  QCOMPARE(!help.intersects(caller), beside);
  if (beside) {
    QVERIFY(help.width() >= helpviewer::kReadableWidth);
    QCOMPARE(help.height(), 600);
  } else {
    // Over the lower part: as wide as wanted where the screen allows, and below the clue and
    // solution where that leaves it the lowest height.
    QCOMPARE(help.width(), std::min(920, screen.width()));
    QCOMPARE(help.bottom(), screen.bottom());
    QVERIFY(help.height() >= helpviewer::kLowestHeight);
    const bool room_below = screen.bottom() - keep.bottom() >= helpviewer::kLowestHeight + 4;
    QCOMPARE(!help.intersects(keep), room_below);
  }
}

// A size the user chose is neither shrunk nor placed off the screen.
void PlacementTest::userSizeIsKept() {
  const QRect screen(0, 0, 1366, 768);
  QRect caller(QPoint(), kCaller);
  caller.moveCenter(screen.center());
  const QRect keep = kKeepInCaller.translated(caller.topLeft());
  for (const QSize size : {QSize(500, 380), QSize(1300, 700), QSize(4000, 3000)}) {
    const QRect help = helpviewer::PlaceHelp(caller, keep, size, screen, false);
    QCOMPARE(help.size(), size.boundedTo(screen.size()));
    QVERIFY(screen.contains(help));
  }
  // Room beside for the user's size: there, clear of the caller.
  caller.moveLeft(0);
  const QRect help = helpviewer::PlaceHelp(caller, keep, QSize(700, 500), screen, false);
  QCOMPARE(help.size(), QSize(700, 500));
  QVERIFY(!help.intersects(caller));
}

}  // namespace cluewright::test

QTEST_MAIN(cluewright::test::PlacementTest)
#include "placement_test.moc"
