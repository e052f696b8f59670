// The main window driven as a user drives it: keys, clicks and menu items, found by object name.

#include "frm_cluewright.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <memory>

#include "find_control.h"
#include "puzzle_file.h"
#include "temp_folder.h"
#include "window_services.h"

namespace cluewright {

namespace {

// Boxes and labels are numbered from A = 0, so kE = 4 stands for txtLetter4 and lblLetter4.
constexpr int kE = 4, kF = 5, kH = 7, kI = 8, kL = 11, kO = 14;

// Bytes of address space this process holds now.
[[maybe_unused]] rlim_t AddressSpaceInUse() {
  // The first field of statm is the total program size in pages, so it is multiplied by the page
  // size to get bytes. The only caller is compiled out under the sanitizers, hence maybe_unused.
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) qFatal("no /proc/self/statm");
  return static_cast<rlim_t>(statm.readAll().split(' ').value(0).toULongLong()) *
         static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// A shown, active main window whose save file lives in a fresh folder.
class Fixture {
 public:
  // With a subfolder name the save path points inside that subfolder of the fresh folder; the
  // failed-save test passes one that does not exist. The window is built here but stays hidden
  // until Show.
  explicit Fixture(const QString& subfolder = {})
      : services_(subfolder.isEmpty() ? folder_.path().string()
                                      : folder_.Path(subfolder.toStdString())),
        window_(std::make_unique<ui::frmCluewright>(services_.services)) {}

  // Waits for activation because key focus belongs to the active window; typing sooner could find
  // no focused control. Returns false on a timeout, so callers wrap it in QVERIFY.
  bool Show() {
    window_->show();
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_.get());
  }

  ui::frmCluewright& window() { return *window_; }
  const QStringList& messages() const { return services_.messages.said; }
  QString SavePath() const { return QString::fromStdString(services_.services.save_target.path); }

  template <typename T>
  T* Find(const QString& name) const {
    // The result needs no null check: a name that matches nothing of type T ends the run through
    // qFatal.
    return test::FindControl<T>(*window_, name);
  }
  QPlainTextEdit* Clue() const { return Find<QPlainTextEdit>("txtClue"); }
  QPlainTextEdit* Solution() const { return Find<QPlainTextEdit>("txtSolution"); }
  QLineEdit* Box(int i) const { return Find<QLineEdit>(QStringLiteral("txtLetter%1").arg(i)); }
  QLabel* Label(int i) const { return Find<QLabel>(QStringLiteral("lblLetter%1").arg(i)); }
  QAction* Item(const QString& name) const { return Find<QAction>(name); }
  // The menu is reached through its action: mnuFile names the QAction, and the QMenu hanging from
  // it is what opens.
  QMenu* Menu(const QString& name) const { return Item(name)->menu<QMenu*>(); }

  // Types at the cursor and clears nothing first: a second call adds to the clue, or replaces
  // whatever is selected in it.
  void TypeClue(const QString& text) {
    Clue()->setFocus();
    QTest::keyClicks(Clue(), text);
  }
  // A typed character replaces the one before it, so a text of several characters leaves the last:
  // "ab" ends as "b".
  void TypeGuess(int i, const QString& text) {
    Box(i)->setFocus();
    QTest::keyClicks(Box(i), text);
  }
  QString SolutionText() const { return Solution()->toPlainText(); }

 private:
  // Declaration order matters: the services take their path from the folder and the window takes
  // the services, so they are built in this order and destroyed in reverse, the window first.
  test::TempFolder folder_;
  test::WindowServices services_;
  std::unique_ptr<ui::frmCluewright> window_;
};

QString FocusName() {
  // With nothing focused this gives an empty name, so a comparison fails with a readable message
  // instead of following a null pointer.
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QString();
}

// Keys go where Qt sends them: to the focused control.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Focus is looked up anew at each call, so a run of Tab presses follows it from control to
  // control.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// Takes a capital from A to Z: 'E' - 'A' is 4, and Qt::Key_A + 4 is Qt::Key_E. A small letter
// would land on some other key.
void PressAlt(char letter) { Press(Qt::Key_A + (letter - 'A'), Qt::AltModifier); }

// The letters whose label and box are enabled; a label and box that disagree show as "!".
QString AvailableLetters(const Fixture& f) {
  // Letters come out in alphabetical order and once each, however often the clue repeats them:
  // "Hello" gives "EHLO".
  QString out;
  for (int i = 0; i < 26; ++i) {
    if (f.Label(i)->isEnabled() != f.Box(i)->isEnabled()) out += u'!';
    if (f.Box(i)->isEnabled()) out += QChar(u'A' + i);
  }
  return out;
}

// Pixels where a letter's caption is clearly darker than the bare letter drawn the same way:
// its access-key underline.
int UnderlinePixels(QLabel& label) {
  // Builds a second label that differs from the first by the missing ampersand alone. Font,
  // alignment, margins and size are copied so that both letters fall on the same pixels and cancel
  // out in the comparison.
  QLabel bare(label.text().remove(u'&'));
  bare.setFont(label.font());
  bare.setAlignment(label.alignment());
  bare.setContentsMargins(label.contentsMargins());
  bare.resize(label.size());
  const QImage with = label.grab().toImage();
  const QImage without = bare.grab().toImage();
  int count = 0;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      // Grey runs from 0 (black) to 255, so the difference is positive where the captioned label
      // is darker. Asking for more than 64 leaves out faint differences in smoothing.
      if (qGray(without.pixel(x, y)) - qGray(with.pixel(x, y)) > 64) ++count;
    }
  }
  return count;
}

// The three routes by which saveClearAndLoad gives the same command.
enum class Via { kButtons, kMenuItems, kMenuKeys };

}  // namespace
}  // namespace cluewright

// Lets Via travel through QTest's data columns. The macro has to stand at global scope, so the
// namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(cluewright::Via)

namespace cluewright {

// QTest runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. The tests build their own Fixture, so no puzzle or save file passes from one to the
// next; the clipboard and the application object are shared.
class FrmCluewrightTest : public QObject {
  Q_OBJECT

 private slots:
  void loadStepLeavesAnEmptyHiddenPuzzle() {
    Fixture f;
    // Show is deliberately not called: this checks the window as its constructor leaves it.
    QVERIFY(!f.window().isVisible());
    QCOMPARE(f.window().windowTitle(), "Cluewright");
    QCOMPARE(f.Clue()->toPlainText(), "");
    QCOMPARE(f.SolutionText(), "");
    QCOMPARE(AvailableLetters(f), "");
    for (int i = 0; i < 26; ++i) {
      QCOMPARE(f.Box(i)->text(), "");
      // A box out of use takes the window's button colour as its background, so it blends in with
      // the form.
      QCOMPARE(f.Box(i)->palette().color(QPalette::Base),
               f.window().palette().color(QPalette::Button));
    }
  }

  void firstShowIsCentredAndHasTheClientArea() {
    Fixture f;
    QVERIFY(f.Show());
    QCOMPARE(f.window().centralWidget()->size(), QSize(544, 303));
    const QPoint offset =
        f.window().frameGeometry().center() - f.window().screen()->availableGeometry().center();
    // The allowance is on the two distances added together: 15 across and 20 down make 35 and
    // pass, 30 and 20 make 50 and fail.
    QVERIFY2(offset.manhattanLength() <= 40,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
    // Only direct children are compared, because a widget's geometry is given in its parent's
    // coordinates; the parts inside a text box would be measured from the wrong origin.
    for (QWidget* control : f.window().centralWidget()->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly)) {
      QVERIFY2(f.window().centralWidget()->rect().contains(control->geometry()),
               qPrintable(control->objectName()));
    }
  }

  // A 9.75-point letter in a 13-pixel label: its access-key underline must not be cut off.
  void letterControlsAreFixedPitchAndShowTheirAccessKey() {
    Fixture f;
    // One control of each kind stands for the rest. The casts give the list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(f.Clue()), static_cast<QWidget*>(f.Solution()),
                       static_cast<QWidget*>(f.Label(0)), static_cast<QWidget*>(f.Box(25))}) {
      QVERIFY2(QFontInfo(w->font()).fixedPitch(), qPrintable(w->objectName()));
    }
    // Makes A, H and Z available, so the first, a middle and the last label are measured in their
    // enabled state. The window need not be shown, since grab renders a hidden widget too.
    f.window().SetClueText(u"AHZ");
    for (int i : {0, kH, 25}) {
      QVERIFY2(UnderlinePixels(*f.Label(i)) >= 4, qPrintable(f.Label(i)->objectName()));
    }
  }

  void tabAfterStartUpGoesFromClueToSave() {
    Fixture f;
    QVERIFY(f.Show());
    f.Clue()->setFocus();
    // With an empty clue the letter boxes are disabled and Tab passes over them. The list ends
    // where it began, which shows that the order wraps round; the solution is not a stop on the
    // way.
    const QStringList forward{"cmdSave", "cmdLoad", "cmdClear", "cmdExit", "txtClue"};
    for (const QString& expected : forward) {
      Press(Qt::Key_Tab);
      QCOMPARE(FocusName(), expected);
    }
    // Backwards from the clue the order wraps to its last control.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), "cmdExit");

    f.TypeClue("Hello");
    // The boxes for E, H, L and O now come between the clue and the Save button, in alphabetical
    // order and not in the order of the clue.
    const QStringList letters{"txtLetter4", "txtLetter7", "txtLetter11", "txtLetter14", "cmdSave"};
    for (const QString& expected : letters) {
      Press(Qt::Key_Tab);
      QCOMPARE(FocusName(), expected);
    }
  }

  void typingHelloMakesItsLettersAvailable() {
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    QCOMPARE(AvailableLetters(f), "EHLO");
    for (int i = 0; i < 26; ++i) {
      // Enabled boxes have the window's text background, disabled ones its button colour.
      const QPalette::ColorRole role = f.Box(i)->isEnabled() ? QPalette::Base : QPalette::Button;
      QCOMPARE(f.Box(i)->palette().color(QPalette::Base), f.window().palette().color(role));
    }
    QCOMPARE(f.SolutionText(), "_____");
    QCOMPARE(f.window().windowTitle(), "Cluewright (not saved)");

    // One guess fills each place of its letter: both Ls of "Hello" show the t.
    f.TypeGuess(kL, "t");
    QCOMPARE(f.SolutionText(), "__tt_");
  }

  // Change reports nest; whatever the depth, the solution is shown before control returns.
  void aClueEditThatDropsGuessesShowsTheLastSolutionAtOnce() {
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    // Guesses each letter as itself in lower case: index 4 types "e" into box 4.
    for (int i : {kE, kH, kL, kO}) f.TypeGuess(i, QString(QChar(u'a' + i)));
    QCOMPARE(f.SolutionText(), "hello");

    // The new clue has neither E nor L, so those guesses must go, while H and O keep theirs. The
    // checks use QCOMPARE and not QTRY_COMPARE: a solution refreshed later by the event loop would
    // fail.
    f.window().SetClueText(u"Ho, ho");
    QCOMPARE(f.SolutionText(), "ho, ho");
    QCOMPARE(f.Box(kL)->text(), "");
    QCOMPARE(f.Box(kE)->text(), "");

    f.Clue()->setFocus();
    // With the whole clue selected, one key both removes the old text and puts in the new, so H is
    // dropped and O survives within a single edit.
    f.Clue()->selectAll();
    QTest::keyClick(f.Clue(), Qt::Key_O, Qt::ShiftModifier);
    QCOMPARE(f.SolutionText(), "o");
    QCOMPARE(f.Box(kH)->text(), "");
    QCOMPARE(AvailableLetters(f), "O");
    QCOMPARE(f.window().windowTitle(), "Cluewright (not saved)");
  }

  void accessKeys_data() {
    // Each row types the clue, puts the focus on start and presses Alt with letter. Then focus
    // names the control that must have the focus, and menu the one that must have opened; an empty
    // menu means that none may open.
    QTest::addColumn<QString>("clue");
    QTest::addColumn<QString>("start");
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("menu");
    QTest::addRow("available letter") << "Hello"
                                      << "txtClue" << 'E' << "txtLetter4"
                                      << "";
    QTest::addRow("available letter from a button") << "Hello"
                                                    << "cmdSave" << 'O' << "txtLetter14"
                                                    << "";
    QTest::addRow("unavailable letter in a letter box") << "Hello"
                                                        << "txtLetter4" << 'Q' << "txtLetter4"
                                                        << "";
    QTest::addRow("unavailable letter in the clue") << "Hello"
                                                    << "txtClue" << 'Q' << "txtClue"
                                                    << "";
    QTest::addRow("available F beats the File menu") << "Fish"
                                                     << "txtClue" << 'F' << "txtLetter5"
                                                     << "";
    QTest::addRow("unavailable F opens the File menu") << "Hello"
                                                       << "txtLetter4" << 'F' << "txtLetter4"
                                                       << "mnuFile";
    QTest::addRow("available H beats the Help menu") << "Hello"
                                                     << "cmdSave" << 'H' << "txtLetter7"
                                                     << "";
    QTest::addRow("unavailable H opens the Help menu") << "Fun"
                                                       << "txtClue" << 'H' << "txtClue"
                                                       << "mnuHelp";
    QTest::addRow("available E beats the Edit menu") << "Hello"
                                                     << "txtClue" << 'E' << "txtLetter4"
                                                     << "";
    QTest::addRow("unavailable E opens the Edit menu") << "Fun"
                                                       << "txtClue" << 'E' << "txtClue"
                                                       << "mnuEdit";
  }

  // Each key is pressed twice: Qt alternates between shortcuts that share a key.
  void accessKeys() {
    QFETCH(QString, clue);
    QFETCH(QString, start);
    QFETCH(char, letter);
    QFETCH(QString, focus);
    QFETCH(QString, menu);
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue(clue);
    QWidget* from = f.Find<QWidget>(start);
    // Gathers the text an Alt key might wrongly have typed into: the clue and the guesses for E
    // and F. It is read before the first press and compared after each one.
    const auto text = [&] {
      return f.window().GetClueText() + u"|" + f.window().GetLetterText(kE) + u"|" +
             f.window().GetLetterText(kF);
    };
    const std::u16string before = text();

    for (int press = 1; press <= 2; ++press) {
      // Both presses begin from the same control, whatever the first one did to the focus.
      from->setFocus();
      QTRY_COMPARE(FocusName(), start);
      PressAlt(letter);
      // All three menus are checked at each press, so a key that opens the wrong one fails as well
      // as a key that opens none.
      for (const QString& name :
           {QStringLiteral("mnuFile"), QStringLiteral("mnuEdit"), QStringLiteral("mnuHelp")}) {
        if (name == menu) {
          QTRY_VERIFY2(f.Menu(name)->isVisible(), qPrintable(name));
          // Escape closes the menu, then leaves the menu bar.
          QTest::keyClick(f.Menu(name), Qt::Key_Escape);
          QTRY_VERIFY(!f.Menu(name)->isVisible());
          // Waits until the main window is active again after the popup, because the next key goes
          // to whichever widget then has the focus.
          QVERIFY(f.Show());
          Press(Qt::Key_Escape);
        } else {
          QVERIFY2(!f.Menu(name)->isVisible(), qPrintable(name));
        }
      }
      QTRY_COMPARE(FocusName(), focus);
      QVERIFY(text() == before);
    }
  }

  void guessIsSelectedOnEveryFocus_data() {
    // The reasons are labels for the ways in which the focus is moved below; the test performs the
    // real key, click or call and does not pass the reason on.
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addRow("Tab") << Qt::TabFocusReason;
    QTest::addRow("Backtab") << Qt::BacktabFocusReason;
    QTest::addRow("click") << Qt::MouseFocusReason;
    QTest::addRow("access key") << Qt::ShortcutFocusReason;
    QTest::addRow("set by code") << Qt::OtherFocusReason;
  }

  void guessIsSelectedOnEveryFocus() {
    QFETCH(Qt::FocusReason, reason);
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    // L lies between H and O in the tab order, so one Tab from H and one Backtab from O both
    // arrive at it. The differing "x" shows later whether it was replaced.
    f.TypeGuess(kH, "h");
    f.TypeGuess(kL, "x");
    f.TypeGuess(kO, "o");
    QLineEdit* box = f.Box(kL);
    switch (reason) {
      case Qt::TabFocusReason:
        f.Box(kH)->setFocus();
        Press(Qt::Key_Tab);
        break;
      case Qt::BacktabFocusReason:
        f.Box(kO)->setFocus();
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
      case Qt::MouseFocusReason:
        f.Clue()->setFocus();
        // At the left edge a plain line edit would put its cursor before the guess.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
        break;
      case Qt::ShortcutFocusReason:
        f.Clue()->setFocus();
        PressAlt('L');
        break;
      default:
        f.Clue()->setFocus();
        box->setFocus();
        break;
    }
    QTRY_COMPARE(FocusName(), box->objectName());
    // The selection is what makes the next key replace the guess. E has no guess, so the solution
    // then reads "h_llo", with both Ls changed.
    QCOMPARE(box->selectedText(), "x");
    Press(Qt::Key_L);
    QCOMPARE(box->text(), "l");
    QCOMPARE(f.SolutionText(), "h_llo");
  }

  // A box holds one character, so a typed one replaces the guess wherever the cursor stands.
  void typingOverReplacesTheGuess_data() {
    // A cursor of -1 is no position: it tells the test to select the guess instead.
    QTest::addColumn<int>("cursor");
    QTest::addRow("cursor after the guess") << 1;
    QTest::addRow("cursor before the guess") << 0;
    QTest::addRow("guess selected") << -1;
  }

  void typingOverReplacesTheGuess() {
    QFETCH(int, cursor);
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    f.TypeGuess(kE, "ab");
    QCOMPARE(f.Box(kE)->text(), "b");
    if (cursor >= 0) {
      f.Box(kE)->setCursorPosition(cursor);
    } else {
      f.Box(kE)->selectAll();
    }
    // Confirms the starting state: placing the cursor must have cleared any selection, or the rows
    // would all test the same case.
    QCOMPARE(f.Box(kE)->hasSelectedText(), cursor < 0);
    Press(Qt::Key_C);
    QCOMPARE(f.Box(kE)->text(), "c");
    QCOMPARE(f.SolutionText(), "_c___");
    // Keys that do not type still edit as before.
    Press(Qt::Key_Backspace);
    QCOMPARE(f.Box(kE)->text(), "");
  }

  // A character beyond the 16-bit range is one character: typed or pasted it stays whole, and
  // what follows it is dropped as after any first character.
  void letterBoxHoldsOneWholeCharacter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("held");
    // This character takes two 16-bit units in a QString, so a limit counted in units would cut it
    // in half.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::addRow("emoji typed") << emoji << QString() << emoji;
    QTest::addRow("emoji pasted with more") << QString() << emoji + "x" << emoji;
    QTest::addRow("letters pasted") << QString() << "abc"
                                    << "a";
    // Typing replaces a guess, but a paste without a selection goes in after it and is dropped, so
    // the "a" stays.
    QTest::addRow("emoji after a letter") << "a" << emoji << "a";
  }

  void letterBoxHoldsOneWholeCharacter() {
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, held);
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hello");
    f.Box(kE)->setFocus();
    if (!typed.isEmpty()) {
      // The event carries the whole character as its text. QTest::keyClicks goes through a string
      // one 16-bit unit at a time and could not deliver the pair together.
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
      QApplication::sendEvent(f.Box(kE), &key);
    }
    if (!pasted.isEmpty()) {
      QApplication::clipboard()->setText(pasted);
      // Puts the cursor after the existing text and drops the selection; with the guess selected,
      // the paste would replace it.
      f.Box(kE)->end(false);
      Press(Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(f.Box(kE)->text(), held);
    QCOMPARE(f.SolutionText(), "_" + held + "___");
  }

  // The clue holds what the save file and the command line take, 4 MiB of characters: a longer
  // paste is refused whole, with a word, and leaves the puzzle as it was; a shorter one goes in.
  void aPastePastTheClueLimitIsRefused() {
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("ABC");
    QTextCursor cursor = f.Clue()->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);  // B, replaced by the paste
    f.Clue()->setTextCursor(cursor);
    // One character over the limit once the replaced B is taken off: A and C stay, and 2 + (limit
    // - 1) is limit + 1.
    QApplication::clipboard()->setText(QString(static_cast<qsizetype>(kMaxClueBytes) - 1, u'x'));
    Press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Clue()->toPlainText(), "ABC");
    QVERIFY2(f.Find<QLabel>("lblStatus")->text().startsWith("Not pasted: a clue holds at most 4"),
             qPrintable(f.Find<QLabel>("lblStatus")->text()));
    // The refused paste left B selected, so this one needs no new selection and turns "ABC" into
    // "AQQC".
    QApplication::clipboard()->setText("QQ");
    Press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Clue()->toPlainText(), "AQQC");
  }

  void enterInTheClueBreaksTheSolutionLine() {
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("ab");
    Press(Qt::Key_Return);
    QTest::keyClicks(f.Clue(), "c, d");
    // The line break reaches the clue text as a plain "\n". The solution keeps it, along with the
    // comma and the space, and blanks the letters alone.
    QCOMPARE(f.window().GetClueText(), u"ab\nc, d");
    QCOMPARE(f.SolutionText(), "__\n_, _");
    QCOMPARE(f.Solution()->document()->blockCount(), 2);
  }

  // Letters typed there are guesses (tested with typing in place); nothing else edits its text.
  void solutionCanBeSelectedAndCopiedButNotEdited() {
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hi there");
    // Something must be on the clipboard, or a paste that wrongly worked would leave no trace.
    QApplication::clipboard()->setText("pasted");
    // Mouse events for a text edit go to its viewport, not to the edit itself.
    QTest::mouseClick(f.Solution()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(FocusName(), "txtSolution");
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.SolutionText(), "__ _____");

    Press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.Solution()->textCursor().selectedText(), "__ _____");
    Press(Qt::Key_C, Qt::ControlModifier);
    // The clipboard held "pasted" until now, so finding the solution there shows that the copy
    // took place.
    QCOMPARE(QApplication::clipboard()->text(), "__ _____");
  }

  void resizeMovesNothing() {
    Fixture f;
    QVERIFY(f.Show());
    const auto geometries = [&] {
      QList<QRect> all;
      // Searches at all depths, so the inner parts of the text boxes must keep their places too.
      for (QWidget* w : f.window().centralWidget()->findChildren<QWidget*>()) {
        all << w->geometry();
      }
      return all;
    };
    const QList<QRect> before = geometries();
    // One size is larger than the 544 by 303 client area and one smaller, so neither stretching
    // nor squeezing may move a control.
    for (const QSize size : {QSize(900, 700), QSize(150, 100)}) {
      f.window().resize(size);
      // The window system may apply a resize later, so the new size is waited for before the
      // positions are compared.
      QTRY_COMPARE(f.window().size(), size);
      QCOMPARE(geometries(), before);
    }
  }

  void saveClearAndLoad_data() {
    QTest::addColumn<Via>("via");
    QTest::addRow("buttons") << Via::kButtons;
    QTest::addRow("menu items") << Via::kMenuItems;
    QTest::addRow("menu keys") << Via::kMenuKeys;
  }

  void saveClearAndLoad() {
    QFETCH(Via, via);
    Fixture f;
    QVERIFY(f.Show());
    // The key is the item's letter in the open File menu and is used by the menu-key route alone.
    const auto run = [&](const char* button, const char* item, char key) {
      switch (via) {
        case Via::kButtons:
          QTest::mouseClick(f.Find<QPushButton>(button), Qt::LeftButton);
          break;
        case Via::kMenuItems:
          f.Item(item)->trigger();
          break;
        case Via::kMenuKeys:
          f.Clue()->setFocus();
          // Alt+F opens the File menu because "Hello, Bob" has no F. A clue with an F in it would
          // send the focus to that letter's box instead.
          PressAlt('F');
          QTRY_VERIFY(f.Menu("mnuFile")->isVisible());
          QTest::keyClick(f.Menu("mnuFile"), Qt::Key(Qt::Key_A + key - 'A'));
          QTRY_VERIFY(!f.Menu("mnuFile")->isVisible());
          break;
      }
    };
    f.TypeClue("Hello, Bob");
    f.TypeGuess(kH, "j");
    f.TypeGuess(kO, "u");

    run("cmdSave", "mnuFileSave", 'S');
    QCOMPARE(f.window().windowTitle(), "Cluewright (saved)");
    // The file's presence is checked as well as the title, so the title cannot claim a save that
    // did not happen.
    QVERIFY(QFile::exists(f.SavePath()));

    run("cmdClear", "mnuFileClear", 'C');
    QCOMPARE(f.window().windowTitle(), "Cluewright");
    QCOMPARE(f.Clue()->toPlainText(), "");
    QCOMPARE(f.SolutionText(), "");
    QCOMPARE(f.Box(kH)->text(), "");
    QCOMPARE(AvailableLetters(f), "");

    run("cmdLoad", "mnuFileLoad", 'L');
    QCOMPARE(f.window().windowTitle(), "Cluewright (saved)");
    QCOMPARE(f.Clue()->toPlainText(), "Hello, Bob");
    // H became j and O became u, in "Bob" too; the letters without a guess come back as blanks.
    QCOMPARE(f.SolutionText(), "j___u, _u_");
    QCOMPARE(AvailableLetters(f), "BEHLO");
    QVERIFY(f.messages().isEmpty());
  }

  void failedCommandWarnsAndChangesNothing_data() {
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<QString>("button");
    QTest::addRow("save into a missing folder") << "missing"
                                                << "cmdSave";
  }

  void failedCommandWarnsAndChangesNothing() {
    QFETCH(QString, subfolder);
    QFETCH(QString, button);
    Fixture f(subfolder);
    QVERIFY(f.Show());
    f.TypeClue("Hi");
    f.TypeGuess(kH, "o");

    QTest::mouseClick(f.Find<QPushButton>(button), Qt::LeftButton);
    // Exactly one message, naming the path and giving the system's own words for the error.
    QCOMPARE(f.messages().size(), 1);
    QVERIFY2(f.messages()[0].contains(f.SavePath()), qPrintable(f.messages()[0]));
    QVERIFY2(f.messages()[0].contains(QString::fromLocal8Bit(std::strerror(ENOENT))),
             qPrintable(f.messages()[0]));
    QCOMPARE(f.Clue()->toPlainText(), "Hi");
    QCOMPARE(f.Box(kH)->text(), "o");
    QCOMPARE(f.SolutionText(), "o_");
    QCOMPARE(f.window().windowTitle(), "Cluewright (not saved)");
    QVERIFY(!QFile::exists(f.SavePath()));

    // The puzzle must still take guesses after the failure: with o for H and k for I, "Hi" reads
    // "ok".
    f.TypeGuess(kI, "k");
    QCOMPARE(f.SolutionText(), "ok");
  }

  // What stands where the save file should be: Load and Save refuse it at once, the window says
  // why, and the puzzle on screen and the thing itself stay as they were.
  void noSaveFileIsRefusedAndThePuzzleStays_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("reason");
    QTest::addRow("load a FIFO") << "fifo"
                                 << "cmdLoad"
                                 << "Not a regular file";
    QTest::addRow("save onto a FIFO") << "fifo"
                                      << "cmdSave"
                                      << "Not a regular file";
    QTest::addRow("load 2 GiB") << "sparse"
                                << "cmdLoad"
                                << "File too large (more than 4194384 bytes)";
  }

  void noSaveFileIsRefusedAndThePuzzleStays() {
    QFETCH(QString, obstacle);
    QFETCH(QString, button);
    QFETCH(QString, reason);
    Fixture f;
    QVERIFY(f.Show());
    // mkfifo and lstat take the path as bytes, so it is put into the file system's encoding once
    // for both.
    const QByteArray path = QFile::encodeName(f.SavePath());
    if (obstacle == "fifo") {
      // A plain open of a FIFO with no one at its other end would wait, and the test would hang
      // there instead of getting its message.
      QCOMPARE(::mkfifo(path.constData(), 0644), 0);
    } else {
      QFile file(f.SavePath());
      QVERIFY(file.open(QIODevice::WriteOnly));
      // Extends the empty file to 2 GiB without writing any data. The 64-bit type is needed, since
      // 2 << 30 does not fit in a 32-bit int.
      QVERIFY(file.resize(qint64{2} << 30));
    }
    f.TypeClue("Hi");
    f.TypeGuess(kH, "o");

    QTest::mouseClick(f.Find<QPushButton>(button), Qt::LeftButton);
    QCOMPARE(f.messages().size(), 1);
    QVERIFY2(f.messages()[0].contains(f.SavePath() + "\":\n" + reason),
             qPrintable(f.messages()[0]));
    QCOMPARE(f.Clue()->toPlainText(), "Hi");
    QCOMPARE(f.Box(kH)->text(), "o");
    QCOMPARE(f.window().windowTitle(), "Cluewright (not saved)");
    struct stat info {};
    // lstat looks at the directory entry itself. A save that had put a regular file in place of
    // the FIFO would show in the file type, and a load that had touched the large file in its
    // size.
    QCOMPARE(::lstat(path.constData(), &info), 0);
    QCOMPARE(S_ISFIFO(info.st_mode), obstacle == "fifo");
    if (obstacle != "fifo") QCOMPARE(info.st_size, off_t{2} << 30);
  }

  // A save file of one line too long for memory, here a sparse 512 MiB of NULs under a lowered
  // address-space limit: Load must report it, not end the program and take the puzzle with it.
  void loadThatRunsOutOfMemoryWarnsAndChangesNothing() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Reported as skipped, not passed, in such builds.
    QSKIP("the sanitizers reserve more address space than the limit allows");
#else
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Hi");
    f.TypeGuess(kH, "o");
    {
      // The inner block closes the file before Load opens it.
      QFile file(f.SavePath());
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.resize(qint64{512} << 20));
    }
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_AS, &saved) == 0);
    rlimit lowered = saved;
    // Leaves 256 MiB to grow by, half of what the file's single line would need. Lowering just the
    // soft limit lets the process raise it again afterwards without special rights.
    lowered.rlim_cur = AddressSpaceInUse() + (rlim_t{256} << 20);
    QVERIFY(::setrlimit(RLIMIT_AS, &lowered) == 0);
    QTest::mouseClick(f.Find<QPushButton>("cmdLoad"), Qt::LeftButton);
    // The old limit returns before the results are checked, because a failing check leaves the
    // function at once and would leave later tests short of memory.
    QVERIFY(::setrlimit(RLIMIT_AS, &saved) == 0);

    QCOMPARE(f.messages().size(), 1);
    QVERIFY2(f.messages()[0].contains(f.SavePath()), qPrintable(f.messages()[0]));
    QCOMPARE(f.Clue()->toPlainText(), "Hi");
    QCOMPARE(f.Box(kH)->text(), "o");
    QCOMPARE(f.window().windowTitle(), "Cluewright (not saved)");
#endif
  }

  void exitEndsTheProgramAtOnce_data() {
    QTest::addColumn<bool>("menu");
    QTest::addRow("button") << false;
    QTest::addRow("menu item") << true;
  }

  void exitEndsTheProgramAtOnce() {
    QFETCH(bool, menu);
    Fixture f;
    QVERIFY(f.Show());
    f.TypeClue("Unsaved");
    QTimer guard;
    guard.setSingleShot(true);
    // If the command does not end the event loop, the guard ends it after ten seconds with code 1,
    // and the comparison with 0 fails instead of the run hanging.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    // The command is put off until exec is running, because a request to quit has no effect on an
    // event loop that has not started.
    QTimer::singleShot(0, &f.window(), [&] {
      if (menu) {
        f.Item("mnuFileExit")->trigger();
      } else {
        QTest::mouseClick(f.Find<QPushButton>("cmdExit"), Qt::LeftButton);
      }
    });
    QCOMPARE(QApplication::exec(), 0);
    // The window is still showing and nothing was said, so the program ended without closing it
    // first or asking about the unsaved clue.
    QVERIFY(f.window().isVisible());
    QVERIFY(f.messages().isEmpty());
  }
};

}  // namespace cluewright

// Supplies main with a QApplication and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(cluewright::FrmCluewrightTest)
#include "frm_cluewright_test.moc"
