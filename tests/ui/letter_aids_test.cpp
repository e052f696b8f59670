// The aids on the letter boxes, driven through the real main window: marks, typing over.

#include "letter_aids.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "find_control.h"
#include "frm_cluewright.h"
#include "letter_box.h"
#include "letter_counts.h"
#include "qt_text.h"
#include "window_services.h"

namespace cluewright {
namespace {

using ui::LetterBox;
using ui::LetterMark;

// Zero-based places in the alphabet. The same number picks the control (txtLetter4 is the box for
// E) and gives the letter back as 'A' + i in Marked.
constexpr int kE = 4, kH = 7, kL = 11, kO = 14;

// Owns a real main window for one test. The order of the members matters: services_ is built from
// the path of folder_, and window_ from services_, so the window is also the first to be destroyed
// and the folder the last.
class Fixture {
 public:
  Fixture() : services_(folder_.path().toStdString()) {
    window_ = std::make_unique<ui::frmCluewright>(services_.services);
  }

  // Call it before typing: keyboard focus needs an active window. The result is false when the
  // window does not become active in time, so the tests wrap the call in QVERIFY.
  bool Show() {
    window_->show();
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_.get());
  }

  ui::frmCluewright& window() { return *window_; }

  template <typename T>
  T* Find(const QString& name) const {
    return test::FindControl<T>(*window_, name);
  }
  QPlainTextEdit* Clue() const { return Find<QPlainTextEdit>("txtClue"); }
  LetterBox* Box(int i) const { return Find<LetterBox>(QStringLiteral("txtLetter%1").arg(i)); }
  QLabel* Label(int i) const { return Find<QLabel>(QStringLiteral("lblLetter%1").arg(i)); }
  // The text shown under a box, not the number itself: it is empty for a letter the clue lacks and
  // "99+" for a count above 99.
  QString Count(int i) const { return Find<ui::LetterCountRow>("lblCounts")->Shown(i); }

  // Types at the cursor and does not clear first, so a second call adds to the clue already there.
  void TypeClue(const QString& text) {
    Clue()->setFocus();
    QTest::keyClicks(Clue(), text);
  }
  // Goes through real key events, so the box reacts as it would to a user. The tests count on a
  // new key replacing the guess already in the box.
  void TypeGuess(int i, const QString& text) {
    Box(i)->setFocus();
    QTest::keyClicks(Box(i), text);
  }

 private:
  QTemporaryDir folder_;
  test::WindowServices services_;
  std::unique_ptr<ui::frmCluewright> window_;
};

// The letters whose box carries the duplicate mark.
QString Marked(const Fixture& f) {
  QString out;
  for (int i = 0; i < 26; ++i) {
    // Walks from A to Z, so expected strings are in alphabetical order, whatever the order in
    // which the guesses were made.
    if (f.Box(i)->HasMark(LetterMark::kDuplicate)) out += QChar(u'A' + i);
  }
  return out;
}

// Each entry is a cipher letter followed by its guess: "Ea" guesses a for E.
void SetGuesses(Fixture& f, const QStringList& guesses) {
  for (const QString& guess : guesses) {
    // "Ea" becomes index 4 and text "a". An entry has to start with a capital A to Z, or the index
    // falls outside the 26 boxes. Setting the text directly also reaches a box whose letter is not
    // in the clue.
    f.window().SetLetterText(guess[0].unicode() - u'A', forms::ToU16(guess.mid(1)));
  }
}

int DifferingPixels(const QImage& a, const QImage& b) {
  // Compares just the area both images share, so a difference in size adds nothing to the count.
  int count = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      count += a.pixel(x, y) != b.pixel(x, y);
  }
  return count;
}

}  // namespace
}  // namespace cluewright

// Has to stand at global scope, because the macro specialises a Qt template, and ahead of the test
// class, which puts LetterMark into a data column.
Q_DECLARE_METATYPE(cluewright::ui::LetterMark)

namespace cluewright {

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the test of
// the same name, which then runs once per row. Every test builds its own Fixture, so nothing
// carries over from one row or test to the next.
class LetterAidsTest : public QObject {
  Q_OBJECT

 private slots:
  void markIsDrawnAndSaidWithoutChangingTheBox_data() {
    QTest::addColumn<LetterMark>("mark");
    QTest::addColumn<QString>("said");
    QTest::addRow("revealed") << LetterMark::kRevealed << "revealed";
    QTest::addRow("wrong") << LetterMark::kWrong << "wrong";
    QTest::addRow("duplicate") << LetterMark::kDuplicate << "guessed twice";
  }

  // Revealed and wrong go with any edit of the box; a duplicate mark is recomputed from the
  // guesses, which here clash nowhere.
  void markIsDrawnAndSaidWithoutChangingTheBox() {
    QFETCH(LetterMark, mark);
    QFETCH(QString, said);
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    f.TypeGuess(kH, "w");
    LetterBox* box = f.Box(kH);
    const QRect geometry = box->geometry();
    const QPalette palette = box->palette();
    // Taken with the guess and the focus already in place, so that the mark is what differs in the
    // next picture.
    const QImage plain = box->grab().toImage();

    box->SetMark(mark, true);
    QVERIFY(box->HasMark(mark));
    QVERIFY2(DifferingPixels(plain, box->grab().toImage()) >= 4, "the mark is not drawn");
    QVERIFY2(box->accessibleDescription().contains(said), qPrintable(box->accessibleDescription()));
    QCOMPARE(box->geometry(), geometry);
    QVERIFY(box->palette() == palette);

    // Words passed along with a mark replace its standard words instead of being added to them,
    // hence the check that the standard ones are gone.
    box->SetMark(mark, true, "also guessed for Q");
    QVERIFY(box->accessibleDescription().contains("also guessed for Q"));
    QVERIFY(!box->accessibleDescription().contains(said));

    // Typing a new guess takes the mark away, and the description falls back to the count alone: H
    // occurs once in "Hello".
    f.TypeGuess(kH, "v");
    QVERIFY(!box->HasMark(mark));
    QCOMPARE(box->accessibleDescription(), "occurs once in the clue");
  }

  void duplicateGuessesAreMarked_data() {
    QTest::addColumn<QStringList>("guesses");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("saidForE");
    QTest::addRow("one letter for two") << QStringList{"Ea", "La", "Ob"} << "EL"
                                        << "also guessed for L";
    QTest::addRow("case makes no difference") << QStringList{"Ea", "LA"} << "EL"
                                              << "also guessed for L";
    // With t guessed for E, H and L, the box for E names the other two, joined by "and", and
    // leaves itself out.
    QTest::addRow("three share") << QStringList{"Et", "Ht", "Lt"} << "EHL"
                                 << "also guessed for H and L";
    QTest::addRow("a letter as itself") << QStringList{"Ee", "Ho"} << "E"
                                        << "a letter cannot stand for itself";
    // Both reasons hold for E here: H shares its guess, and the guess is E itself. The shared
    // letters are told first, then the rule about itself, with "; " between.
    QTest::addRow("itself and shared") << QStringList{"Ee", "He"} << "EH"
                                       << "also guessed for H; a letter cannot stand for itself";
    QTest::addRow("different letters") << QStringList{"Ea", "Lb", "Oc"} << ""
                                       << "";
    QTest::addRow("not letters") << QStringList{"E ", "L ", "H1", "O1"} << ""
                                 << "";
    // Z is not in the clue: its leftover text (as a Load leaves it) takes no part.
    QTest::addRow("a guess whose letter left the clue") << QStringList{"Ea", "Za"} << ""
                                                        << "";
  }

  void duplicateGuessesAreMarked() {
    QFETCH(QStringList, guesses);
    QFETCH(QString, marked);
    QFETCH(QString, saidForE);
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    SetGuesses(f, guesses);
    QCOMPARE(Marked(f), marked);
    QString said = f.Box(kE)->accessibleDescription();
    // Cuts the count out of the description so that the rows need to state just the mark. "occurs
    // once in the clue; also guessed for L" becomes "; also guessed for L", and the next line
    // drops the separator. The fixed wording works because E occurs once in "Hello".
    said.remove(QStringLiteral("occurs once in the clue"));
    if (said.startsWith("; ")) said.remove(0, 2);
    QCOMPARE(said, saidForE);
    // Marks only: every guess stays as it was set.
    for (const QString& guess : guesses) {
      QCOMPARE(f.Box(guess[0].unicode() - u'A')->text(), guess.mid(1));
    }
  }

  // Marks follow every change, typed or not: a guess changed, a letter that leaves the clue,
  // Clear.
  void duplicateMarksFollowEveryChange() {
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    f.TypeGuess(kE, "a");
    f.TypeGuess(kL, "a");
    QCOMPARE(Marked(f), "EL");
    f.TypeGuess(kL, "b");
    QCOMPARE(Marked(f), "");
    f.TypeGuess(kO, "b");
    QCOMPARE(Marked(f), "LO");
    // "Hey" has neither L nor O, so the b they shared no longer counts as a clash.
    f.window().SetClueText(u"Hey");
    QCOMPARE(Marked(f), "");
    // Brings L and O back into the clue. L then changes to h, and H gets h as well, so the two
    // clash; the result reads "HL" although L was typed first.
    f.TypeClue("lo");
    f.TypeGuess(kL, "h");
    f.TypeGuess(kH, "h");
    QCOMPARE(Marked(f), "HL");
    f.window().cmdClear_Click();
    QCOMPARE(Marked(f), "");
  }

  void countsFollowTheClue() {
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello, hollow!");
    // Capitals and small letters count together: "Hello, hollow!" has one H and one h, and two l
    // in each word, giving 4. Index 22 is W, and 0 is A, which does not occur and so must show
    // nothing.
    const QList<std::pair<int, int>> expected{{kE, 1}, {kH, 2}, {kL, 4}, {kO, 3}, {22, 1}, {0, 0}};
    for (const auto& [letter, count] : expected) {
      const QString shown = count == 0 ? QString() : QString::number(count);
      QCOMPARE(f.Count(letter), shown);
      const QString said = count == 0   ? QString()
                           : count == 1 ? QStringLiteral("occurs once in the clue")
                           : count == 2 ? QStringLiteral("occurs twice in the clue")
                                        : QStringLiteral("occurs %1 times in the clue").arg(count);
      QCOMPARE(f.Box(letter)->accessibleDescription(), said);
      QCOMPARE(f.Label(letter)->toolTip(), said);
    }
    // Beyond what fits under a box, the count is still said in full.
    f.window().SetClueText(forms::ToU16(QString(150, u'x') + QString(99, u'q')));
    QCOMPARE(f.Count(23), "99+");
    QCOMPARE(f.Box(23)->accessibleDescription(), "occurs 150 times in the clue");
    QCOMPARE(f.Count(16), "99");
    QCOMPARE(f.Count(kH), "");
    const QImage shown = f.Find<QWidget>("lblCounts")->grab().toImage();
    f.window().cmdClear_Click();
    QCOMPARE(f.Count(23), "");
    const QImage cleared = f.Find<QWidget>("lblCounts")->grab().toImage();
    QImage blank(cleared.size(), cleared.format());
    // Filled with the row's own corner colour, so the comparison finds leftover digits without
    // depending on the theme's colours.
    blank.fill(cleared.pixel(0, 0));
    QCOMPARE(DifferingPixels(cleared, blank), 0);
    // Shows that the earlier picture did have digits in it; without this, a row that paints
    // nothing at all would pass the blank check.
    QVERIFY(DifferingPixels(shown, cleared) >= 20);
  }

  // The window follows clue edits piece by piece; whatever the edit, what it holds must be what
  // the box shows, counted as a whole count would.
  void clueAndCountsFollowEveryKindOfEdit() {
    Fixture f;
    QVERIFY(f.Show());
    QPlainTextEdit* clue = f.Clue();
    // With one argument it places the cursor; with two it selects from the first position up to
    // the second, so that the next key acts on the selection.
    const auto at = [&](int from, int to = -1) {
      QTextCursor cursor = clue->textCursor();
      cursor.setPosition(from);
      if (to >= 0) cursor.setPosition(to, QTextCursor::KeepAnchor);
      clue->setTextCursor(cursor);
    };
    // The edits run in order on one window, each starting from the text the last one left. The
    // third, for instance, deletes positions 2 to 12 of "Qbb xq", a line break and "line two": "b
    // xq", the break and "line " go together. Undo and redo then act on the typing before them.
    // Selecting the whole text takes characterCount() - 1, as Qt counts the closing paragraph mark
    // too.
    const std::vector<std::function<void()>> edits{
        [&] { f.TypeClue("Qbb xq"); },
        [&] { clue->insertPlainText("\nline two\r\nthree\u00a0\U0001F600 z"); },
        [&] { at(2, 12), QTest::keyClick(clue, Qt::Key_Delete); },
        [&] { at(1), QTest::keyClick(clue, Qt::Key_Return), QTest::keyClicks(clue, "Mm"); },
        [&] { QTest::keyClick(clue, Qt::Key_Z, Qt::ControlModifier); },
        [&] { QTest::keyClick(clue, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
        [&] { at(0, clue->document()->characterCount() - 1), QTest::keyClicks(clue, "k"); },
        [&] { f.window().SetClueText(u"A\u2028b\nCC"); },
        [&] { at(3), QTest::keyClick(clue, Qt::Key_Backspace); },
        [&] { f.window().cmdClear_Click(); },
        [&] { f.TypeClue("zz"); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
      edits[i]();
      // Raw text keeps the no-break space, which toPlainText would turn into a plain one. In
      // return it holds Qt's own paragraph and line separators, which the next line turns into
      // '\n'.
      QString shown = clue->document()->toRawText();
      shown.replace(QChar(0x2029), u'\n').replace(QChar(0x2028), u'\n');
      QCOMPARE(forms::ToQString(f.window().GetClueText()), shown);
      const auto counts = CountLetters(forms::ToU16(shown));
      for (int letter = 0; letter < 26; ++letter) {
        const QString count = counts[letter] == 0 ? QString() : QString::number(counts[letter]);
        // Fails with the zero-based place of the edit in the list, since a bare comparison of
        // counts would not tell which edit went wrong.
        if (f.Count(letter) != count) QFAIL(qPrintable(QStringLiteral("edit %1").arg(i)));
      }
    }
  }

  // F10 opens the File menu from any control and types nothing; Escape gives the focus back.
  void f10OpensTheMenuBar_data() {
    QTest::addColumn<QString>("start");
    QTest::addRow("clue") << "txtClue";
    QTest::addRow("letter box") << "txtLetter5";
    QTest::addRow("button") << "cmdLoad";
  }

  void f10OpensTheMenuBar() {
    QFETCH(QString, start);
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Fish");
    f.TypeGuess(5, "x");
    QWidget* from = f.Find<QWidget>(start);
    from->setFocus();
    QTRY_VERIFY(from->hasFocus());
    QTest::keyClick(from, Qt::Key_F10);
    QMenu* file = f.Find<QAction>("mnuFile")->menu<QMenu*>();
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());
    // The first Escape closes the drop-down menu; this second one goes to whatever holds the focus
    // by then and must hand it back to the starting control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(from->hasFocus());
    QCOMPARE(f.window().GetClueText(), u"Fish");
    QCOMPARE(f.Box(5)->text(), "x");
  }

  // What a screen reader is told: the text boxes' names, and a letter box's count and marks.
  void screenReadersAreToldNamesCountsAndMarks() {
    Fixture f;
    const auto said = [](QWidget* w, QAccessible::Text what) {
      return QAccessible::queryAccessibleInterface(w)->text(what);
    };
    QCOMPARE(said(f.Clue(), QAccessible::Name), "Clue");
    QCOMPARE(said(f.Find<QWidget>("txtSolution"), QAccessible::Name), "Solution");
    f.window().SetClueText(u"Hello");
    f.window().SetLetterText(kL, u"l");
    // Set after the guess, because a change to the box's text would take the revealed mark off
    // again. The guess l for L brings the mark for standing for itself, so the description has to
    // join the count and two marks, in that order.
    f.Box(kL)->SetMark(LetterMark::kRevealed, true);
    QCOMPARE(said(f.Box(kL), QAccessible::Name), "L");
    QCOMPARE(said(f.Box(kL), QAccessible::Description),
             "occurs twice in the clue; revealed; a letter cannot stand for itself");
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
      // Sets one mark and takes the other two off, so each picture holds a single mark.
      for (LetterMark other : marks) f.Box(kE)->SetMark(other, other == mark);
      // In greyscale, two marks of the same shape and brightness but different hue would come out
      // alike and fail the comparison below.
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
