// The aids on the letter boxes, driven through the real main window: marks, typing over.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "frm_cluewright.h"
#include "letter_box.h"
#include "window_services.h"

namespace cluewright {
namespace {

using ui::LetterBox;
using ui::LetterMark;

constexpr int kE = 4, kH = 7, kL = 11, kO = 14;

class Fixture {
 public:
  Fixture() : services_(folder_.path().toStdString()) {
    window_ = std::make_unique<ui::frmCluewright>(services_.services);
  }

  bool Show() {
    window_->show();
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_.get());
  }

  ui::frmCluewright& window() { return *window_; }

  template <typename T>
  T* Find(const QString& name) const {
    T* found = window_->findChild<T*>(name);
    if (found == nullptr) qFatal("no control named %s", qPrintable(name));
    return found;
  }
  QPlainTextEdit* Clue() const { return Find<QPlainTextEdit>("txtClue"); }
  LetterBox* Box(int i) const { return Find<LetterBox>(QStringLiteral("txtLetter%1").arg(i)); }
  QLabel* Label(int i) const { return Find<QLabel>(QStringLiteral("lblLetter%1").arg(i)); }

  void TypeClue(const QString& text) {
    Clue()->setFocus();
    QTest::keyClicks(Clue(), text);
  }
  void TypeGuess(int i, const QString& text) {
    Box(i)->setFocus();
    QTest::keyClicks(Box(i), text);
  }

 private:
  QTemporaryDir folder_;
  test::WindowServices services_;
  std::unique_ptr<ui::frmCluewright> window_;
};

int DifferingPixels(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      count += a.pixel(x, y) != b.pixel(x, y);
  }
  return count;
}

}  // namespace
}  // namespace cluewright

Q_DECLARE_METATYPE(cluewright::ui::LetterMark)

namespace cluewright {

class LetterAidsTest : public QObject {
  Q_OBJECT

 private slots:
  void markIsDrawnAndSaidWithoutChangingTheBox_data() {
    QTest::addColumn<LetterMark>("mark");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("goesWithAnEdit");
    QTest::addRow("revealed") << LetterMark::kRevealed << "revealed" << true;
    QTest::addRow("wrong") << LetterMark::kWrong << "wrong" << true;
    QTest::addRow("duplicate") << LetterMark::kDuplicate << "guessed twice" << false;
  }

  void markIsDrawnAndSaidWithoutChangingTheBox() {
    QFETCH(LetterMark, mark);
    QFETCH(QString, said);
    QFETCH(bool, goesWithAnEdit);
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    f.TypeGuess(kH, "w");
    LetterBox* box = f.Box(kH);
    const QRect geometry = box->geometry();
    const QPalette palette = box->palette();
    const QImage plain = box->grab().toImage();

    box->SetMark(mark, true);
    QVERIFY(box->HasMark(mark));
    QVERIFY2(DifferingPixels(plain, box->grab().toImage()) >= 4, "the mark is not drawn");
    QVERIFY2(box->accessibleDescription().contains(said), qPrintable(box->accessibleDescription()));
    QCOMPARE(box->geometry(), geometry);
    QVERIFY(box->palette() == palette);

    box->SetMark(mark, true, "also guessed for Q");
    QVERIFY(box->accessibleDescription().contains("also guessed for Q"));
    QVERIFY(!box->accessibleDescription().contains(said));

    f.TypeGuess(kH, "v");
    QCOMPARE(box->HasMark(mark), !goesWithAnEdit);
    box->SetMark(mark, false);
    QCOMPARE(box->accessibleDescription(), QString());
  }

  // Each mark is its own shape, so no two of them look alike, whatever the colours.
  void marksLookDifferentFromEachOther() {
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    f.TypeGuess(kE, "a");
    const QList<LetterMark> marks{LetterMark::kRevealed, LetterMark::kWrong,
                                  LetterMark::kDuplicate};
    QList<QImage> looks;
    for (LetterMark mark : marks) {
      for (LetterMark other : marks) f.Box(kE)->SetMark(other, other == mark);
      looks << f.Box(kE)->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    }
    for (int i = 0; i < looks.size(); ++i) {
      for (int j = i + 1; j < looks.size(); ++j) QVERIFY(DifferingPixels(looks[i], looks[j]) >= 4);
    }
  }
};

}  // namespace cluewright

QTEST_MAIN(cluewright::LetterAidsTest)
#include "letter_aids_test.moc"
