// The main window under the desktop's own font and colours: nothing clipped, nothing told by
// colour alone.

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "frm_cluewright.h"
#include "letter_box.h"
#include "window_services.h"

namespace cluewright {
namespace {

class DesktopLookTest : public QObject {
  Q_OBJECT

 private slots:
  void noButtonCaptionIsClipped_data();
  void noButtonCaptionIsClipped();
  void unusedLetterBoxDiffersByItsShape();
};

void DesktopLookTest::noButtonCaptionIsClipped_data() {
  QTest::addColumn<qreal>("points");
  QTest::addRow("the usual 9 pt") << 9.0;
  QTest::addRow("16 pt") << 16.0;
  QTest::addRow("24 pt") << 24.0;
}

// Each button with room inside its frame for its whole caption, none over another, and all
// inside the window's client area.
void DesktopLookTest::noButtonCaptionIsClipped() {
  QFETCH(qreal, points);
  const QFont desktop = QApplication::font();
  QFont large = desktop;
  large.setPointSizeF(points);
  QApplication::setFont(large);
  const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
  QTemporaryDir folder;
  test::WindowServices services(folder.path().toStdString());
  auto window = std::make_unique<ui::frmCluewright>(services.services);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));

  const QRect client = window->centralWidget()->rect();
  QRect taken;
  for (const char* name : {"cmdSave", "cmdLoad", "cmdClear", "cmdExit"}) {
    const auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY(button != nullptr);
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    const QSize caption(metrics.horizontalAdvance(button->text()), metrics.height());
    QVERIFY2(room.width() >= caption.width() && room.height() >= caption.height(),
             qPrintable(QStringLiteral("%1: room %2x%3 for a caption of %4x%5")
                            .arg(QString::fromLatin1(name))
                            .arg(room.width())
                            .arg(room.height())
                            .arg(caption.width())
                            .arg(caption.height())));
    QVERIFY(client.contains(button->geometry()));
    QVERIFY(!taken.intersects(button->geometry()));
    taken |= button->geometry();
  }
}

// With a scheme that gives a box in use and a box out of use the same colours, the two still
// look different.
void DesktopLookTest::unusedLetterBoxDiffersByItsShape() {
  QPalette flat;
  for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
    flat.setColor(QPalette::All, role, QColor(0x2a, 0x2a, 0x2a));
  }
  ui::LetterBox used;
  ui::LetterBox unused;
  for (ui::LetterBox* box : {&used, &unused}) {
    box->setPalette(flat);
    box->resize(17, 21);
  }
  unused.setEnabled(false);
  const QImage in_use = used.grab().toImage();
  const QImage out_of_use = unused.grab().toImage();
  QCOMPARE(in_use.size(), out_of_use.size());
  int differing = 0;
  for (int y = 0; y < in_use.height(); ++y) {
    for (int x = 0; x < in_use.width(); ++x)
      differing += in_use.pixel(x, y) != out_of_use.pixel(x, y);
  }
  // More than a few stray pixels: the outline runs round the box.
  QVERIFY2(differing > in_use.width(), qPrintable(QString::number(differing)));
}

}  // namespace
}  // namespace cluewright

QTEST_MAIN(cluewright::DesktopLookTest)
#include "desktop_look_test.moc"
