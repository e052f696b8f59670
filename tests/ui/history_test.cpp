// The puzzle's one history and its recovery copy, driven through the real window: Undo takes back
// exactly the newest step wherever the focus is, Redo puts it back, Exit and closing keep the
// puzzle for the next start, a picture starts a new puzzle, a clue typo's guess comes back, and
// Reveal leaves no clash.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>
#include <QtTest>
#include <array>
#include <memory>

#include "dlg_picture_clue.h"
#include "find_control.h"
#include "frm_cluewright.h"
#include "letter_box.h"
#include "picture_clue.h"
#include "puzzle_keeper.h"
#include "puzzle_recovery.h"
#include "solve_runner.h"
#include "window_services.h"

namespace cluewright {
namespace {

// WHEN A CLOCK IS HUNGRY, IT GOES BACK FOUR SECONDS. The solver is certain of it.
const QString kQuip = QStringLiteral("VITF Q ESGEA OL IXFUKN, OZ UGTL WQEA YGXK LTEGFRL.");
const QString kScreen = QStringLiteral(PICTURE_DATA "/screen.png");

int Index(char letter) { return letter - 'A'; }

// What a user can lose: the clue and the 26 boxes.
struct Puzzle {
  QString clue;
  std::array<QString, 26> letters;
  friend bool operator==(const Puzzle&, const Puzzle&) = default;
};

QString Describe(const Puzzle& p) {
  QString out = QStringLiteral("\"%1\"").arg(p.clue.left(40));
  for (int i = 0; i < 26; ++i) {
    if (!p.letters[i].isEmpty()) out += QStringLiteral(" %1=%2").arg(QChar(u'A' + i), p.letters[i]);
  }
  return out;
}

class Window {
 public:
  explicit Window(test::WindowServices& services)
      : window_(std::make_unique<ui::frmCluewright>(services.services)) {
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
  ui::LetterBox* Box(int i) const {
    return Find<ui::LetterBox>(QStringLiteral("txtLetter%1").arg(i));
  }
  ui::LetterBox* Box(char letter) const { return Box(Index(letter)); }
  QAction* Item(const char* name) const { return Find<QAction>(QString::fromLatin1(name)); }
  QString Status() const { return Find<QLabel>("lblStatus")->text(); }
  ui::SolveRunner* Runner() const { return Find<ui::SolveRunner>({}); }

  Puzzle Now() const {
    Puzzle p{Clue()->toPlainText(), {}};
    for (int i = 0; i < 26; ++i) p.letters[i] = Box(i)->text();
    return p;
  }
  // Typed by hand: the box focused, the key pressed.
  void Type(char letter, char guess) {
    Box(letter)->setFocus();
    QTest::keyClick(Box(letter), guess);
  }
  // Presses a key where the focus is and waits for a solve it starts to settle.
  bool Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QSignalSpy settled(Runner(), &ui::SolveRunner::Settled);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    return !Runner()->Busy() || settled.wait(20000);
  }
  bool Undo() { return Press(Qt::Key_Z, Qt::ControlModifier); }
  // Picks the first of the words F7 offers for the clue word at position.
  bool PickFirstWord(int position) {
    QTextCursor cursor = Clue()->textCursor();
    cursor.setPosition(position);
    Clue()->setTextCursor(cursor);
    Clue()->setFocus();
    if (!Press(Qt::Key_F7)) return false;
    auto* list = Find<QListWidget>("dlgWordsList");
    if (!QTest::qWaitFor([&] { return list->isVisible(); })) return false;
    QTest::keyClick(list, Qt::Key_Return);
    return QTest::qWaitFor([&] { return !list->isVisible(); }) && Activate();
  }
  // A list or dialog that closed leaves no window active on the headless platform.
  bool Activate() {
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_.get());
  }
  // Reads the picture and takes it as the clue.
  bool UsePicture() {
    window_->findChild<ui::PictureClue*>()->ReadFile(kScreen);
    const auto read = [this] {
      auto* d = window_->findChild<ui::dlgPictureClue*>("dlgPictureClue");
      return d && d->findChild<QLabel*>("lblStatus")->text() != "Reading the picture...";
    };
    if (!QTest::qWaitFor(read, 20000)) return false;
    auto* dialog = window_->findChild<ui::dlgPictureClue*>("dlgPictureClue");
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdUse"), Qt::LeftButton);
    return Activate();
  }

 private:
  std::unique_ptr<ui::frmCluewright> window_;
};

class Fixture {
 public:
  Fixture() : services_(folder_.path().toStdString()) {
    services_.services.picture_reader = {PICTURE_READER, PICTURE_MODEL, {}, {}};
  }
  test::WindowServices& services() { return services_; }
  QString StateFolder() const { return folder_.filePath("state"); }
  QStringList Copies() const {
    return QDir(StateFolder()).entryList({"recovery-*.sav"}, QDir::Files);
  }

 private:
  QTemporaryDir folder_;
  test::WindowServices services_;
};

}  // namespace
}  // namespace cluewright

namespace cluewright {

class HistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // Reveal, then two guesses by hand: each Undo takes back one of them, newest first, and Redo
  // (either key) puts them back. A chosen word and three guesses after it: Undo takes one guess.
  void undoTakesBackOnlyTheNewestStep() {
    Fixture f;
    Window w(f.services());
    w.Clue()->setPlainText(kQuip);
    w.Clue()->setFocus();
    QVERIFY(w.Press(Qt::Key_F5));
    const Puzzle revealed = w.Now();
    int r = 0;
    while (r < 26 && revealed.letters[r].isEmpty()) ++r;
    QVERIFY(r < 26);
    const QString reveal_name = QStringLiteral("Reveal %1").arg(QChar(u'A' + r));
    QCOMPARE(w.Item("mnuEditUndo")->text(), QStringLiteral("&Undo ") + reveal_name);
    // Two letters of the clue other than the one revealed.
    const char first = r == Index('E') ? 'G' : 'E';
    const char second = r == Index('F') ? 'S' : 'F';
    w.Type(first, 'm');
    const Puzzle one_guess = w.Now();
    w.Type(second, 'q');
    const QString second_name = QStringLiteral("Guess %1").arg(QChar::fromLatin1(second));
    QCOMPARE(w.Item("mnuEditUndo")->text(), QStringLiteral("&Undo ") + second_name);

    w.Item("mnuEditUndo")->trigger();
    QCOMPARE(w.Now(), one_guess);
    QCOMPARE(w.Item("mnuEditRedo")->text(), QStringLiteral("&Redo ") + second_name);
    w.Clue()->setFocus();  // the same key in the clue box
    QVERIFY(w.Undo());
    QCOMPARE(w.Now(), revealed);
    QCOMPARE(w.Item("mnuEditUndo")->text(), QStringLiteral("&Undo ") + reveal_name);
    QVERIFY(w.Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    QCOMPARE(w.Now(), one_guess);
    QVERIFY(w.Press(Qt::Key_Y, Qt::ControlModifier));
    QCOMPARE(w.Status(), QStringLiteral("Redone: %1.").arg(second_name));
    QCOMPARE(w.Now().letters[Index(second)], QStringLiteral("q"));

    // "VITF": the first word offered fills four boxes as one step.
    QVERIFY(w.PickFirstWord(1));
    const Puzzle word = w.Now();
    QVERIFY(w.Item("mnuEditUndo")->text().startsWith(QStringLiteral("&Undo Word ")));
    w.Type('O', 'x');
    w.Type('Y', 'y');
    w.Type('K', 'z');
    QVERIFY(w.Undo());
    Puzzle expected = word;
    expected.letters[Index('O')] = QStringLiteral("x");
    expected.letters[Index('Y')] = QStringLiteral("y");
    QCOMPARE(w.Now(), expected);
  }

  void exitAndClosingKeepThePuzzleForTheNextStart_data() {
    QTest::addColumn<QString>("how");
    QTest::addRow("Exit") << "cmdExit";
    QTest::addRow("the frame's close button") << "close";
  }
  void exitAndClosingKeepThePuzzleForTheNextStart() {
    QFETCH(QString, how);
    Fixture f;
    Puzzle typed;
    {
      Window w(f.services());
      w.Clue()->setFocus();
      QTest::keyClicks(w.Clue(), QStringLiteral("ABC"));
      w.Type('B', 'x');
      typed = w.Now();
      QCOMPARE(w.window().windowTitle(), QStringLiteral("Cluewright (not saved)"));
      if (how == "close") {
        w.window().close();
      } else {
        // Exit ends the program's event loop at once.
        QTimer::singleShot(0, &w.window(),
                           [&] { QTest::mouseClick(w.Find<QPushButton>(how), Qt::LeftButton); });
        QCOMPARE(QApplication::exec(), 0);
      }
      QCOMPARE(f.Copies().size(), 1);  // kept before the window went
    }
    Window next(f.services());
    QCOMPARE(next.Now(), Puzzle{});  // the window starts empty, as ever
    QTRY_VERIFY(next.Status().startsWith(QStringLiteral("Your unsaved puzzle from ")));
    QVERIFY2(next.Status().endsWith(QStringLiteral(" is kept. Ctrl+Z brings it back.")),
             qPrintable(next.Status()));
    QCOMPARE(next.Item("mnuEditUndo")->text(), QStringLiteral("&Undo Fresh Start"));
    QVERIFY(next.Undo());
    QCOMPARE(next.Now(), typed);
    QCOMPARE(next.window().windowTitle(), QStringLiteral("Cluewright (not saved)"));
  }

  // A kill loses at most a moment: the copy is on disk while the user is still typing, without
  // any Exit. A saved puzzle leaves no copy to offer.
  void theCopyIsKeptWithinAMomentAndASavedPuzzleHasNone() {
    Fixture f;
    Window w(f.services());
    w.Clue()->setFocus();
    QTest::keyClicks(w.Clue(), QStringLiteral("XYZ"));
    w.Type('Y', 'e');
    QTRY_COMPARE_WITH_TIMEOUT(f.Copies().size(), 1, 2 * ui::PuzzleKeeper::kMomentMs + 1000);
    const QString copy = f.StateFolder() + u'/' + f.Copies()[0];
    QTRY_VERIFY(ReadRecoveryCopy(copy.toStdString()).letters[Index('Y')] == u"e");
    w.Find<QPushButton>("cmdSave")->click();
    QTRY_COMPARE(f.Copies().size(), 0);

    // A folder that cannot be written is said once, and the puzzle stays.
    QFile::remove(f.StateFolder());
    QDir(f.StateFolder()).removeRecursively();
    QFile blocker(f.StateFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w.Type('X', 'a');
    QTRY_VERIFY_WITH_TIMEOUT(w.Status().startsWith(QStringLiteral("Your puzzle cannot be kept")),
                             3000);
    w.Find<QLabel>("lblStatus")->clear();
    w.Type('Z', 'b');
    QTest::qWait(2 * ui::PuzzleKeeper::kMomentMs);
    QCOMPARE(w.Status(), QString());
    QCOMPARE(w.Now().letters[Index('Z')], QStringLiteral("b"));
  }

  // A copy that cannot be read is passed over with one word; the start goes on.
  void aDamagedCopyIsPassedOverWithAWord() {
    Fixture f;
    QDir().mkpath(f.StateFolder() + "/recovery-4194305-1.sav");  // a folder of a copy's name
    Window w(f.services());
    QTRY_VERIFY(w.Status().startsWith(QStringLiteral("A puzzle kept from an earlier run cannot")));
    QVERIFY(!w.Item("mnuEditUndo")->isEnabled());
    w.Clue()->setPlainText(QStringLiteral("ABC"));
    QCOMPARE(w.Now().clue, QStringLiteral("ABC"));
  }

  void aPictureStartsANewPuzzleThatUndoTakesBackWhole() {
    Fixture f;
    Window w(f.services());
    w.Clue()->setPlainText(QStringLiteral("AHTX PDK"));
    for (const char* g : {"Ai", "Hn", "Th", "Xw", "Pq", "Dr", "Kz"}) w.Type(g[0], g[1]);
    const Puzzle before = w.Now();
    QVERIFY(w.UsePicture());
    QCOMPARE(w.Clue()->toPlainText(),
             QStringLiteral("VDMMT UF PDKHC DFG CSCMTRFC KHDMHK BREFHUFW HPC VRFHPK."));
    Puzzle expected{w.Clue()->toPlainText(), {}};
    expected.letters[Index('H')] = QStringLiteral("T");  // the picture's hint
    QCOMPARE(w.Now(), expected);
    QCOMPARE(w.Item("mnuEditUndo")->text(), QStringLiteral("&Undo Picture Clue"));
    QVERIFY(w.Undo());
    QCOMPARE(w.Now(), before);
  }

  // Backspace over the clue's only X empties its box; typing X back gives an empty box, as a
  // letter new to the clue has; Undo takes back the X, then brings back the X and its guess.
  void undoingAClueTypoBringsBackItsGuess() {
    Fixture f;
    Window w(f.services());
    w.Clue()->setPlainText(QStringLiteral("ABX CD"));
    w.Type('X', 'w');
    w.Clue()->setFocus();
    QTextCursor cursor = w.Clue()->textCursor();
    cursor.setPosition(3);
    w.Clue()->setTextCursor(cursor);
    QTest::keyClick(w.Clue(), Qt::Key_Backspace);
    QVERIFY(!w.Box('X')->isEnabled());
    QTest::keyClick(w.Clue(), 'X');
    QCOMPARE(w.Clue()->toPlainText(), QStringLiteral("ABX CD"));
    QVERIFY(w.Box('X')->isEnabled() && w.Box('X')->text().isEmpty());

    QVERIFY(w.Undo());
    QCOMPARE(w.Clue()->toPlainText(), QStringLiteral("AB CD"));
    QVERIFY(w.Undo());
    QCOMPARE(w.Clue()->toPlainText(), QStringLiteral("ABX CD"));
    QCOMPARE(w.Box('X')->text(), QStringLiteral("w"));
    QVERIFY(w.Box('X')->isEnabled());
  }

  // L stands for s; a wrong V=s on screen is marked wrong when s is revealed under L, and said.
  void revealLeavesNoClash() {
    Fixture f;
    Window w(f.services());
    w.Clue()->setPlainText(kQuip);
    w.Type('V', 's');
    w.Box('L')->setFocus();
    QVERIFY(w.Press(Qt::Key_F5));
    QCOMPARE(w.Box('L')->text(), QStringLiteral("s"));
    QVERIFY(w.Box('V')->HasMark(ui::LetterMark::kWrong));
    QVERIFY2(w.Status().contains(QStringLiteral("guess under V is wrong")), qPrintable(w.Status()));
    QVERIFY(!w.Box('L')->HasMark(ui::LetterMark::kWrong));
  }

  // A solve's answer is for the puzzle it was asked about: Undo while it runs drops it.
  void undoDuringASolveDropsItsAnswer() {
    Fixture f;
    Window w(f.services());
    w.Clue()->setPlainText(QStringLiteral("ABC"));
    w.Type('A', 'x');
    QSignalSpy settled(w.Runner(), &ui::SolveRunner::Settled);
    bool applied = false;
    w.Runner()->Start([&applied](const solver::Lexicon&) {
      QThread::msleep(200);
      return ui::SolveRunner::Apply([&applied] { applied = true; });
    });
    QVERIFY(w.Undo());  // waits for the solve to settle
    QCOMPARE(settled.count(), 1);
    QVERIFY(!applied);
    QCOMPARE(w.Box('A')->text(), QString());
  }

  // Every kind of step, then Undo and Redo all the way and back part of the way: after each the
  // puzzle is the one the user had at that point; a new step after undoing drops only the redo.
  void aLongJourneyComesBackAtEveryStep() {
    Fixture f;
    Window w(f.services());
    std::vector<Puzzle> moments{w.Now()};
    const auto step = [&](const char* what) {
      const Puzzle now = w.Now();
      if (now == moments.back()) qFatal("%s changed nothing", what);
      moments.push_back(now);
    };
    w.Clue()->setPlainText(QStringLiteral("ABC"));
    step("a clue");
    w.Find<QPushButton>("cmdSave")->click();
    w.Clue()->setPlainText(kQuip);
    step("another clue");
    w.Type('T', 'e');
    step("a guess");
    w.Clue()->setFocus();
    QVERIFY(w.Press(Qt::Key_F5));
    step("Reveal");
    w.Type('Q', 'a');
    step("a guess");
    w.Type('Q', 'b');
    step("another guess for the same box");
    QVERIFY(w.PickFirstWord(1));
    step("a word");
    QVERIFY(w.UsePicture());
    step("a picture");
    w.Type('V', 'w');
    step("a guess");
    w.Find<QPushButton>("cmdClear")->click();
    step("Clear");
    w.Find<QPushButton>("cmdLoad")->click();
    step("Load");

    for (std::size_t i = moments.size() - 1; i-- > 0;) {
      QVERIFY(w.Undo());
      QVERIFY2(w.Now() == moments[i],
               qPrintable(QStringLiteral("undo to %1: %2, wanted %3")
                              .arg(i)
                              .arg(Describe(w.Now()), Describe(moments[i]))));
    }
    QVERIFY(!w.Item("mnuEditUndo")->isEnabled());
    for (std::size_t i = 1; i < moments.size(); ++i) {
      w.Item("mnuEditRedo")->trigger();
      QVERIFY2(w.Now() == moments[i], qPrintable(QStringLiteral("redo to %1").arg(i)));
    }
    for (std::size_t i = moments.size() - 1; i-- > moments.size() / 2;) {
      QVERIFY(w.Undo());
      QVERIFY(w.Now() == moments[i]);
    }
    w.Type('V', 'z');  // V is in both clues
    QVERIFY(!w.Item("mnuEditRedo")->isEnabled());
    QVERIFY(w.Undo());
    QVERIFY(w.Now() == moments[moments.size() / 2]);
  }
};

}  // namespace cluewright

QTEST_MAIN(cluewright::HistoryTest)
#include "history_test.moc"
