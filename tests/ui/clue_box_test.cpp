// The clue box's limit on its own, with a small limit: typing, pasting and replacing a selection
// up to it and no further.
#include "clue_box.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

namespace cluewright {

class ClueBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void holdsNoMoreThanItsLimit() {
    ui::ClueBox box(5);
    box.show();
    box.setFocus();
    QSignalSpy refused(&box, &ui::ClueBox::Refused);
    QTest::keyClicks(&box, "ABCDEF");
    QCOMPARE(box.toPlainText(), "ABCDE");
    QCOMPARE(refused.count(), 1);
    QTest::keyClick(&box, Qt::Key_Backspace);  // keys that do not type still work when full
    QCOMPARE(box.toPlainText(), "ABCD");

    QApplication::clipboard()->setText("XY");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.toPlainText(), "ABCD");
    QCOMPARE(refused.count(), 2);
    box.selectAll();  // a paste in place of a selection counts what it replaces
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.toPlainText(), "XY");
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, "Q");
    QCOMPARE(box.toPlainText(), "Q");
  }
};

}  // namespace cluewright

QTEST_MAIN(cluewright::ClueBoxTest)
#include "clue_box_test.moc"
