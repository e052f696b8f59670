// Solving in place, driven through the real window: guesses typed in the solution box, the letter
// at a cursor highlighted everywhere it shows, the letter row's keys, one scroll for clue and
// solution, a puzzle solved by hand, and what Save and Load say.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <memory>

#include "answer_choices.h"
#include "find_control.h"
#include "frm_cluewright.h"
#include "help_colours.h"
#include "letter_box.h"
#include "letter_caption.h"
#include "letter_highlight.h"
#include "solution_places.h"
#include "solved_check.h"
#include "temp_folder.h"
#include "text_marks.h"
#include "window_services.h"
#include "wrapped_item_delegate.h"

namespace cluewright {
namespace {

// WHEN A CLOCK IS HUNGRY, IT GOES BACK FOUR SECONDS. The solver is certain of it.
const QString kQuip = QStringLiteral("VITF Q ESGEA OL IXFUKN, OZ UGTL WQEA YGXK LTEGFRL.");
// The right plain letter of each cipher letter of kQuip, '.' where the clue lacks the letter.
constexpr char kQuipKey[] = "k...cno.h.rs.yi.adlegwbuft";
// Two short words the solver cannot be sure of.
const QString kUnsure = QStringLiteral("XYZ QWV");

int Index(char letter) { return letter - 'A'; }

// "E=c F=n ...": every letter of a key that the clue has.
QString KeyGuesses(const char* key) {
  QStringList guesses;
  for (int i = 0; i < kLetterCount; ++i) {
    if (key[i] != '.')
      guesses << QStringLiteral("%1=%2").arg(QChar(u'A' + i), QChar::fromLatin1(key[i]));
  }
  return guesses.join(u' ');
}

class Fixture {
 public:
  Fixture() : services_(folder_.path().string()) {
    window_ = std::make_unique<ui::frmCluewright>(services_.services);
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("window not active");
  }

  template <typename T>
  T* Find(const QString& name) const {
    return test::FindControl<T>(*window_, name);
  }
  ui::frmCluewright& window() { return *window_; }
  QPlainTextEdit* Clue() const { return Find<QPlainTextEdit>("txtClue"); }
  QPlainTextEdit* Solution() const { return Find<QPlainTextEdit>("txtSolution"); }
  ui::LetterBox* Box(char letter) const {
    return Find<ui::LetterBox>(QStringLiteral("txtLetter%1").arg(Index(letter)));
  }
  ui::LetterCaption* Label(char letter) const {
    return Find<ui::LetterCaption>(QStringLiteral("lblLetter%1").arg(Index(letter)));
  }
  QString Status() const { return Find<QLabel>("lblStatus")->text(); }
  const QStringList& messages() const { return services_.messages.said; }
  QString SavePath() const { return QString::fromStdString(services_.services.save_target.path); }

  // "H=j E=y": each guess typed into its box.
  void Guess(const QString& guesses) {
    for (const QString& guess : guesses.split(u' ', Qt::SkipEmptyParts)) {
      Box(guess[0].toLatin1())->setFocus();
      QTest::keyClicks(Box(guess[0].toLatin1()), guess.mid(2));
    }
  }
  void PutCursor(QPlainTextEdit* box, int position) {
    box->setFocus();
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(position);
    box->setTextCursor(cursor);
  }
  int SolutionCursor() const { return Solution()->textCursor().position(); }
  // The letters whose box holds a guess, as "E=y H=j".
  QString Guesses() const {
    QStringList out;
    for (char c = 'A'; c <= 'Z'; ++c) {
      if (!Box(c)->text().isEmpty()) out << QStringLiteral("%1=%2").arg(c).arg(Box(c)->text());
    }
    return out.join(u' ');
  }

 private:
  test::TempFolder folder_;
  test::WindowServices services_;
  std::unique_ptr<ui::frmCluewright> window_;
};

// The characters a box's highlight marks cover, once the window has placed them.
QList<int> MarkedPlaces(const QPlainTextEdit& box) {
  QCoreApplication::processEvents();
  const auto* marks = box.findChild<ui::TextMarks*>();
  if (marks == nullptr) qFatal("no marks over %s", qPrintable(box.objectName()));
  QList<int> places;
  for (const auto& [start, length] : marks->Marks()) {
    for (int i = start; i < start + length; ++i) places << i;
  }
  return places;
}

// The letter whose label and box are highlighted, '-' for none, '!' when they disagree.
QChar HighlightedLetter(const Fixture& f) {
  QCoreApplication::processEvents();
  QChar found = u'-';
  for (char c = 'A'; c <= 'Z'; ++c) {
    const bool label = f.Label(c)->Marked();
    if (label != f.Box(c)->Highlighted()) return u'!';
    if (label) found = found == u'-' ? QChar::fromLatin1(c) : QChar(u'!');
  }
  return found;
}

}  // namespace

class InPlaceTest : public QObject {
  Q_OBJECT

 private slots:
  void placesLineUpWithTheRendering_data() {
    QTest::addColumn<QString>("clue");
    QTest::addColumn<QString>("long_guesses");  // letters whose guess is two units
    QTest::addColumn<QList<int>>("solution_at_clue");
    QTest::addRow("one unit each") << "Ab, c"
                                   << "" << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::addRow("a long guess") << "Ab, b"
                                  << "B" << QList<int>{0, 1, 3, 4, 5, 7};
  }

  // The clue index for each solution unit and back, as the model renders them.
  void placesLineUpWithTheRendering() {
    QFETCH(QString, clue);
    QFETCH(QString, long_guesses);
    QFETCH(QList<int>, solution_at_clue);
    std::array<std::size_t, kLetterCount> widths{};
    widths.fill(1);
    for (const QChar c : long_guesses) widths[static_cast<std::size_t>(c.unicode() - u'A')] = 2;
    const std::u16string text = clue.toStdU16String();
    const ui::SolutionPlaces places(text, widths);
    for (int i = 0; i <= clue.size(); ++i) {
      QCOMPARE(static_cast<int>(places.SolutionPositionOf(static_cast<std::size_t>(i))),
               solution_at_clue[i]);
      QCOMPARE(static_cast<int>(places.ClueIndexAt(static_cast<std::size_t>(solution_at_clue[i]))),
               i);
    }
    // The second unit of a long guess belongs to the same clue character.
    if (!long_guesses.isEmpty()) QCOMPARE(places.ClueIndexAt(2), std::size_t{1});
  }

  void typingInPlace_data() {
    QTest::addColumn<QString>("guessed");  // typed into the boxes first
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("guesses");
    QTest::addColumn<QString>("solution");
    QTest::addColumn<int>("cursor_after");
    // "Hello, Bob"
    QTest::addRow("on a letter") << "" << 0 << "j"
                                 << "H=j"
                                 << "j____, ___" << 1;
    QTest::addRow("just after a word") << "" << 5 << "u"
                                       << "O=u"
                                       << "____u, _u_" << 7;
    QTest::addRow("over letters with guesses") << "E=y L=x" << 0 << "j"
                                               << "E=y H=j L=x"
                                               << "jyxx_, ___" << 4;
    QTest::addRow("round to the start") << "" << 9 << "z"
                                        << "B=z"
                                        << "_____, z_z" << 0;
    QTest::addRow("a word in a row") << "" << 7 << "bo"
                                     << "B=b O=o"
                                     << "____o, bob" << 0;
    QTest::addRow("a capital as typed") << "" << 1 << "Y"
                                        << "E=Y"
                                        << "_Y___, ___" << 2;
    QTest::addRow("over a guess") << "H=j" << 0 << "k"
                                  << "H=k"
                                  << "k____, ___" << 1;
    QTest::addRow("every letter guessed: just after") << "B=b E=e H=h L=l O=o" << 1 << "x"
                                                      << "B=b E=x H=h L=l O=o"
                                                      << "hxllo, bob" << 2;
    QTest::addRow("no letter there") << "" << 6 << "q"
                                     << ""
                                     << "_____, ___" << 6;
    QTest::addRow("space moves nothing") << "" << 0 << " "
                                         << ""
                                         << "_____, ___" << 0;
  }

  void typingInPlace() {
    QFETCH(QString, guessed);
    QFETCH(int, cursor);
    QFETCH(QString, keys);
    QFETCH(QString, guesses);
    QFETCH(QString, solution);
    QFETCH(int, cursor_after);
    Fixture f;
    f.Clue()->setPlainText(QStringLiteral("Hello, Bob"));
    f.Guess(guessed);
    f.PutCursor(f.Solution(), cursor);
    QTest::keyClicks(f.Solution(), keys);
    QCOMPARE(f.Guesses(), guesses);
    QCOMPARE(f.Solution()->toPlainText(), solution);
    QCOMPARE(f.SolutionCursor(), cursor_after);
    QCOMPARE(QApplication::focusWidget(), f.Solution());
  }

  // Backspace empties the letter before the cursor and goes there; Delete the one at it.
  void emptyingInPlace_data() {
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("guesses");
    QTest::addColumn<int>("cursor_after");
    QTest::addRow("Backspace") << 1 << int(Qt::Key_Backspace) << "E=y L=x O=u" << 0;
    QTest::addRow("Delete") << 1 << int(Qt::Key_Delete) << "H=j L=x O=u" << 1;
    QTest::addRow("Backspace at the start")
        << 0 << int(Qt::Key_Backspace) << "E=y H=j L=x O=u" << 0;
  }

  void emptyingInPlace() {
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(QString, guesses);
    QFETCH(int, cursor_after);
    Fixture f;
    f.Clue()->setPlainText(QStringLiteral("Hello"));
    f.Guess(QStringLiteral("H=j E=y L=x O=u"));
    f.PutCursor(f.Solution(), cursor);
    QTest::keyClick(f.Solution(), Qt::Key(key));
    QCOMPARE(f.Guesses(), guesses);
    QCOMPARE(f.SolutionCursor(), cursor_after);
  }

  // A guess typed in place is a guess typed in its box: one step of the history, its marks, the
  // title; Undo takes it back alone.
  void aGuessInPlaceIsAStepWithItsMarks() {
    Fixture f;
    f.Clue()->setPlainText(QStringLiteral("Hello"));
    f.Guess(QStringLiteral("H=j"));
    f.Box('H')->SetMark(ui::LetterMark::kWrong, true);
    f.PutCursor(f.Solution(), 0);
    QTest::keyClicks(f.Solution(), "e");  // replaces H's guess: its mark goes
    QVERIFY(!f.Box('H')->HasMark(ui::LetterMark::kWrong));
    QTest::keyClicks(f.Solution(), "e");  // E takes H's guess: both are marked
    QCOMPARE(f.Guesses(), QStringLiteral("E=e H=e"));
    QVERIFY(f.Box('E')->HasMark(ui::LetterMark::kDuplicate));
    QVERIFY(f.Box('H')->HasMark(ui::LetterMark::kDuplicate));
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Cluewright (not saved)"));
    QTest::keyClick(f.Solution(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.Guesses(), QStringLiteral("H=e"));
    QCOMPARE(f.Solution()->toPlainText(), QStringLiteral("e____"));
  }

  // The letter at the cursor of the clue, the solution or the focused box is marked at every place
  // it shows in both boxes, and at its label and box; a cursor at no letter marks none.
  void highlight_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("position");  // in the clue or the solution; a letter for a box
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QList<int>>("places");
    // "Hello, Bob Lee"
    QTest::addRow("clue, on a letter") << "clue" << 2 << QChar(u'L') << QList<int>{2, 3, 11};
    QTest::addRow("clue, after a word") << "clue" << 10 << QChar(u'B') << QList<int>{7, 9};
    QTest::addRow("clue, at no letter") << "clue" << 6 << QChar(u'-') << QList<int>{};
    QTest::addRow("solution") << "solution" << 4 << QChar(u'O') << QList<int>{4, 8};
    QTest::addRow("box") << "box" << int('E') << QChar(u'E') << QList<int>{1, 12, 13};
  }

  void highlight() {
    QFETCH(QString, source);
    QFETCH(int, position);
    QFETCH(QChar, letter);
    QFETCH(QList<int>, places);
    Fixture f;
    f.Clue()->setPlainText(QStringLiteral("Hello, Bob Lee"));
    if (source == "box") {
      f.Box(static_cast<char>(position))->setFocus();
    } else {
      f.PutCursor(source == "clue" ? f.Clue() : f.Solution(), position);
    }
    QCOMPARE(HighlightedLetter(f), letter);
    QCOMPARE(MarkedPlaces(*f.Clue()), places);
    QCOMPARE(MarkedPlaces(*f.Solution()), places);
    // The marks follow a new rendering and a moved cursor.
    f.Box('L')->setText(QStringLiteral("x"));
    QCOMPARE(MarkedPlaces(*f.Solution()), places);
    f.PutCursor(f.Clue(), 0);
    QCOMPARE(HighlightedLetter(f), QChar(u'H'));
    QCOMPARE(MarkedPlaces(*f.Solution()), QList<int>{0});
  }

  // The tint laid over the base, and over the text on it, is seen on light and dark bases alike
  // and leaves the text readable.
  void highlightTintShowsOnLightAndDark_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("text");
    QTest::addRow("light") << QColor(0xff, 0xff, 0xff) << QColor(0x30, 0x8c, 0xc6)
                           << QColor(0, 0, 0);
    QTest::addRow("light, pale highlight")
        << QColor(0xff, 0xff, 0xff) << QColor(0x99, 0xc9, 0xef) << QColor(0, 0, 0);
    QTest::addRow("dark") << QColor(0x1e, 0x1e, 0x1e) << QColor(0x2a, 0x82, 0xda)
                          << QColor(0xff, 0xff, 0xff);
    QTest::addRow("dark, dim highlight")
        << QColor(0x23, 0x26, 0x29) << QColor(0x30, 0x50, 0x90) << QColor(0xdd, 0xdd, 0xdd);
    QTest::addRow("dark, bright highlight")
        << QColor(0x23, 0x26, 0x29) << QColor(0x3d, 0xae, 0xe9) << QColor(0xef, 0xf0, 0xf1);
  }

  void highlightTintShowsOnLightAndDark() {
    QFETCH(QColor, base);
    QFETCH(QColor, highlight);
    QFETCH(QColor, text);
    const QColor tint = ui::HighlightTint(base, highlight, text);
    const auto over = [&](const QColor& below) {
      const double a = tint.alphaF();
      return QColor::fromRgbF(static_cast<float>(below.redF() * (1 - a) + tint.redF() * a),
                              static_cast<float>(below.greenF() * (1 - a) + tint.greenF() * a),
                              static_cast<float>(below.blueF() * (1 - a) + tint.blueF() * a));
    };
    const double seen = helpviewer::ContrastRatio(over(base), base);
    const double readable = helpviewer::ContrastRatio(over(text), over(base));
    QVERIFY2(seen >= 1.3, qPrintable(QString::number(seen)));
    QVERIFY2(readable >= helpviewer::kReadableContrast, qPrintable(QString::number(readable)));
  }

  // Only what is in view is marked, so a long clue scrolled down marks the lines shown: every
  // place of the letter on them, and none above or below.
  void highlightMarksTheLinesInView() {
    Fixture f;
    QString clue;
    for (int line = 0; line < 60; ++line) clue += QStringLiteral("Line %1 of the clue\n").arg(line);
    f.Clue()->setPlainText(clue);
    const int at = clue.indexOf(QStringLiteral("Line 45"));
    f.PutCursor(f.Clue(), at);
    QCOMPARE(HighlightedLetter(f), QChar(u'L'));
    const QList<int> marked = MarkedPlaces(*f.Clue());
    QVERIFY(marked.contains(at));
    QCOMPARE(MarkedPlaces(*f.Solution()), marked);
    const int top = f.Clue()->cursorForPosition(QPoint(2, 2)).position();
    const QRect view = f.Clue()->viewport()->rect();
    const int bottom = f.Clue()->cursorForPosition(view.bottomRight()).position();
    QList<int> shown;
    for (int i = clue.lastIndexOf(u'\n', top) + 1; i <= bottom; ++i) {
      if (clue[i].toUpper() == u'L') shown << i;
    }
    QVERIFY(!shown.isEmpty());
    for (int place : shown) QVERIFY2(marked.contains(place), qPrintable(QString::number(place)));
    for (int place : marked) {
      QVERIFY2(place >= top - 20 && place <= bottom + 20, qPrintable(QString::number(place)));
    }
  }

  // A caption keeps the look it drew last until its state changes: after each change it must
  // look as a plain label does in the same state, and marked it is tinted.
  void captionDrawsItsCurrentState_data() {
    QTest::addColumn<QString>("change");
    QTest::addRow("none") << "";
    QTest::addRow("disabled") << "disabled";
    QTest::addRow("dark palette") << "dark palette";
    QTest::addRow("bigger font") << "bigger font";
  }

  void captionDrawsItsCurrentState() {
    QFETCH(QString, change);
    QWidget window;
    window.resize(120, 60);
    QLineEdit buddy(&window);
    buddy.setGeometry(0, 40, 20, 20);
    ui::LetterCaption caption(&window);
    QLabel plain(&window);
    for (QLabel* label : {static_cast<QLabel*>(&caption), &plain}) {
      label->resize(20, 20);
      label->setText(QStringLiteral("&Q"));
      label->setBuddy(&buddy);
    }
    plain.move(40, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(caption.grab().toImage(), plain.grab().toImage());
    for (QLabel* label : {static_cast<QLabel*>(&caption), &plain}) {
      if (change == "disabled") label->setEnabled(false);
      if (change == "dark palette") {
        QPalette dark = label->palette();
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        label->setPalette(dark);
      }
      if (change == "bigger font") {
        QFont font = label->font();
        font.setPointSize(font.pointSize() * 2);
        label->setFont(font);
      }
    }
    QCOMPARE(caption.grab().toImage(), plain.grab().toImage());
    const QColor tint(0x40, 0x80, 0xc0);
    caption.SetMarked(true, tint);
    const QImage marked = caption.grab().toImage();
    QCOMPARE(marked.pixelColor(marked.width() - 1, 0), tint);
    QVERIFY(marked != plain.grab().toImage());
    caption.SetMarked(false, tint);
    QCOMPARE(caption.grab().toImage(), plain.grab().toImage());
  }

  void letterRowKeys_data() {
    QTest::addColumn<char>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<char>("to");
    // "Hello, Bob": B E H L O
    QTest::addRow("Right over disabled boxes") << 'H' << int(Qt::Key_Right) << 'L';
    QTest::addRow("Left over disabled boxes") << 'H' << int(Qt::Key_Left) << 'E';
    QTest::addRow("Home") << 'L' << int(Qt::Key_Home) << 'B';
    QTest::addRow("End") << 'E' << int(Qt::Key_End) << 'O';
    QTest::addRow("Right at the last stays") << 'O' << int(Qt::Key_Right) << 'O';
    QTest::addRow("Left at the first stays") << 'B' << int(Qt::Key_Left) << 'B';
  }

  void letterRowKeys() {
    QFETCH(char, from);
    QFETCH(int, key);
    QFETCH(char, to);
    Fixture f;
    f.Clue()->setPlainText(QStringLiteral("Hello, Bob"));
    f.Guess(QStringLiteral("%1=q").arg(QChar::fromLatin1(from)));
    QCOMPARE(QApplication::focusWidget(), f.Box(from));  // typing leaves the focus in the box
    QTest::keyClick(f.Box(from), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), f.Box(to));
    QCOMPARE(f.Box(to)->selectedText(), f.Box(to)->text());
    QCOMPARE(f.Guesses(), QStringLiteral("%1=q").arg(QChar::fromLatin1(from)));
    QCOMPARE(HighlightedLetter(f), QChar::fromLatin1(to));
  }

  // Whichever box scrolls, the other shows the same lines; a new rendering keeps them.
  void clueAndSolutionScrollTogether() {
    Fixture f;
    QString clue;
    for (int line = 0; line < 40; ++line) clue += QStringLiteral("Line %1 of the clue\n").arg(line);
    f.Clue()->setPlainText(clue);
    QScrollBar* clue_bar = f.Clue()->verticalScrollBar();
    QScrollBar* solution_bar = f.Solution()->verticalScrollBar();
    QCOMPARE(solution_bar->maximum(), clue_bar->maximum());
    QVERIFY(clue_bar->maximum() > 10);
    f.PutCursor(f.Clue(), clue.indexOf(QStringLiteral("Line 30")));
    QVERIFY(clue_bar->value() > 0);
    QCOMPARE(solution_bar->value(), clue_bar->value());
    const int shown = clue_bar->value();
    f.Guess(QStringLiteral("L=n"));
    QCOMPARE(clue_bar->value(), shown);
    QCOMPARE(solution_bar->value(), shown);
    solution_bar->setValue(3);
    QCOMPARE(clue_bar->value(), 3);
    // The top lines shown are the same line of the clue and of its solution.
    const int top_clue = f.Clue()->cursorForPosition(QPoint(2, 2)).blockNumber();
    const int top_solution = f.Solution()->cursorForPosition(QPoint(2, 2)).blockNumber();
    QCOMPARE(top_solution, top_clue);
  }

  // A key typed in a long clue changes its solution in one place; the box shows the model's
  // whole rendering after each, at the same lines as the clue.
  void cluesEditsKeepTheSolutionWholeAndInPlace() {
    Fixture f;
    QString clue;
    for (int line = 0; line < 40; ++line) clue += QStringLiteral("Line %1 of the clue\n").arg(line);
    f.Clue()->setPlainText(clue);
    f.Guess(QStringLiteral("L=n"));
    const auto rendered = [&] {
      QString text = f.Clue()->toPlainText();
      for (QChar& c : text) {
        if (c.toUpper() == u'L') {
          c = u'n';
        } else if (c.isLetter()) {
          c = u'_';
        }
      }
      return text;
    };
    f.PutCursor(f.Clue(), clue.indexOf(QStringLiteral("Line 30")));
    QVERIFY(f.Clue()->verticalScrollBar()->value() > 0);
    for (const auto& key : {Qt::Key_X, Qt::Key_L, Qt::Key_Return, Qt::Key_Backspace,
                            Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space}) {
      QTest::keyClick(f.Clue(), key);
      QCOMPARE(f.Solution()->toPlainText(), rendered());
      QCOMPARE(f.Solution()->verticalScrollBar()->value(), f.Clue()->verticalScrollBar()->value());
    }
    f.Clue()->selectAll();
    QTest::keyClicks(f.Clue(), QStringLiteral("ALL NEW"));
    // The first key took the clue whole, and the L guess with it.
    QCOMPARE(f.Solution()->toPlainText(), QStringLiteral("___ ___"));
  }

  // A guess typed in its box leaves the view where the user reads, wherever the solution's
  // cursor stands; the cursor is at its letter again when the solution takes the focus.
  void aGuessTypedElsewhereLeavesTheViewAndKeepsTheCursor() {
    Fixture f;
    QString clue;
    for (int line = 0; line < 60; ++line) clue += QStringLiteral("Line %1 of the clue\n").arg(line);
    f.Clue()->setPlainText(clue);
    const int at = clue.indexOf(QStringLiteral("Line 50"));
    f.PutCursor(f.Solution(), at);
    QVERIFY(f.Solution()->verticalScrollBar()->value() > 0);
    f.Clue()->verticalScrollBar()->setValue(0);
    f.Guess(QStringLiteral("N=e"));
    QCOMPARE(f.Clue()->verticalScrollBar()->value(), 0);
    QCOMPARE(f.Solution()->verticalScrollBar()->value(), 0);
    f.Solution()->setFocus(Qt::OtherFocusReason);
    QCOMPARE(f.SolutionCursor(), at);
  }

  void solvedByHand_data() {
    QTest::addColumn<QString>("clue");
    QTest::addColumn<QString>("guesses");
    QTest::addColumn<bool>("solved");
    const QString right = KeyGuesses(kQuipKey);
    QTest::addRow("certain and right") << kQuip << right << true;
    QTest::addRow("one letter wrong") << kQuip << QString(right).replace("V=w", "V=m") << false;
    QTest::addRow("not certain") << kUnsure << "X=y Y=o Z=u Q=c W=a V=n" << false;
  }

  // Typed box by box; the last box filling asks the solver.
  void solvedByHand() {
    QFETCH(QString, clue);
    QFETCH(QString, guesses);
    QFETCH(bool, solved);
    Fixture f;
    f.Clue()->setPlainText(clue);
    f.Guess(guesses);
    auto* check = f.window().findChild<ui::SolvedCheck*>();
    QVERIFY(check != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!check->Running(), 30000);
    QCoreApplication::processEvents();
    QCOMPARE(f.Status() == QString::fromUtf16(ui::SolvedCheck::kSolvedText), solved);
    if (!solved) QCOMPARE(f.Status(), QString());
  }

  // A filled puzzle is solved once per clue: a guess changed and changed back is told at once,
  // from the answer already found, with no second solve.
  void aChangedGuessIsCheckedWithoutSolvingAgain() {
    Fixture f;
    f.Clue()->setPlainText(kQuip);
    f.Guess(KeyGuesses(kQuipKey));
    auto* check = f.window().findChild<ui::SolvedCheck*>();
    QTRY_VERIFY_WITH_TIMEOUT(!check->Running(), 30000);
    QCoreApplication::processEvents();
    QCOMPARE(f.Status(), QString::fromUtf16(ui::SolvedCheck::kSolvedText));
    f.Guess(QStringLiteral("V=m"));
    QVERIFY(f.Status() != QString::fromUtf16(ui::SolvedCheck::kSolvedText));
    f.Guess(QStringLiteral("V=w"));
    QVERIFY(!check->Running());
    QCOMPARE(f.Status(), QString::fromUtf16(ui::SolvedCheck::kSolvedText));
  }

  // A box emptied while the solve runs leaves the puzzle unsolved, whatever the solve finds.
  void aBoxEmptiedDuringTheSolveClaimsNothing() {
    Fixture f;
    f.Clue()->setPlainText(kQuip);
    f.Guess(KeyGuesses(kQuipKey));
    auto* check = f.window().findChild<ui::SolvedCheck*>();
    QVERIFY(check->Running());
    f.Box('V')->clear();
    QTRY_VERIFY_WITH_TIMEOUT(!check->Running(), 30000);
    QCoreApplication::processEvents();
    QCOMPARE(f.Status(), QString());
  }

  void differingWordsAreMarked_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("marked");
    QTest::addRow("the last word")
        << QStringList{"a lump of coal.", "a lump of loaf."}
        << QStringList{"a lump of <b><u>coal.</u></b>", "a lump of <b><u>loaf.</u></b>"};
    QTest::addRow("capitals alike")
        << QStringList{"You can", "you are"}
        << QStringList{"You <b><u>can</u></b>", "you <b><u>are</u></b>"};
    QTest::addRow("a missing word")
        << QStringList{"to be", "to"} << QStringList{"to <b><u>be</u></b>", "to"};
    QTest::addRow("each against the likeliest")
        << QStringList{"a b c", "a x c", "y b c"}
        << QStringList{"<b><u>a</u></b> <b><u>b</u></b> c", "a <b><u>x</u></b> c",
                       "<b><u>y</u></b> b c"};
    QTest::addRow("escaped") << QStringList{"a <b> & c"} << QStringList{"a &lt;b&gt; &amp; c"};
  }

  void differingWordsAreMarked() {
    QFETCH(QStringList, answers);
    QFETCH(QStringList, marked);
    QCOMPARE(ui::MarkDifferingWords(answers), marked);
  }

  // F8 on an unsure clue: every answer whole, wrapped, its differing words marked, the list on
  // the screen.
  void unsureAnswersAreShownWhole() {
    Fixture f;
    f.Clue()->setPlainText(kUnsure);
    f.Clue()->setFocus();
    QTest::keyClick(f.Clue(), Qt::Key_F8);
    QListWidget* list = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (list = f.window().findChild<QListWidget*>("dlgAnswersList")) && list->isVisible(), 30000);
    QVERIFY(list->count() > 1);
    for (int row = 0; row < list->count(); ++row) {
      QCOMPARE(list->item(row)->text().size(), kUnsure.size());
      QVERIFY(
          list->item(row)->data(ui::WrappedItemDelegate::kRichTextRole).toString().contains("<u>"));
    }
    const QRect room = list->window()->screen()->availableGeometry();
    QVERIFY(room.contains(list->window()->frameGeometry()));
    QVERIFY(list->window()->width() >= std::min(600, room.width() * 9 / 10));

    // A long answer takes as many lines as it needs.
    QListWidget bare;
    bare.setItemDelegate(new ui::WrappedItemDelegate(&bare));
    bare.resize(200, 300);
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    bare.addItem(QString(QStringLiteral("word ")).repeated(60));
    const int line = bare.fontMetrics().lineSpacing();
    QStyleOptionViewItem option;
    option.font = bare.font();
    QVERIFY(bare.itemDelegate()->sizeHint(option, bare.model()->index(0, 0)).height() > 6 * line);
  }

  void saveAndLoadSayWhatTheyDid() {
    Fixture f;
    f.Find<QPushButton>("cmdLoad")->click();
    QCOMPARE(f.Status(),
             QStringLiteral("There is no saved puzzle yet: no file at %1.").arg(f.SavePath()));
    QVERIFY(f.messages().isEmpty());
    f.Clue()->setPlainText(QStringLiteral("Hi"));
    f.Find<QPushButton>("cmdSave")->click();
    QCOMPARE(f.Status(), QStringLiteral("Saved to %1.").arg(f.SavePath()));
    f.Find<QPushButton>("cmdClear")->click();
    f.Find<QPushButton>("cmdLoad")->click();
    QCOMPARE(f.Status(), QStringLiteral("Loaded from %1.").arg(f.SavePath()));
    QCOMPARE(f.Clue()->toPlainText(), QStringLiteral("Hi"));
  }
};

}  // namespace cluewright

QTEST_MAIN(cluewright::InPlaceTest)
#include "in_place_test.moc"
