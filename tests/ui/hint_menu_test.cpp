// The Solve menu driven through the real window: its keys, what each command puts into the
// letter boxes or says in the status line, stale results, bad input, and Undo.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "file_bytes.h"
#include "find_control.h"
#include "frm_cluewright.h"
#include "letter_box.h"
#include "lexicon_layout.h"
#include "solve_runner.h"
#include "test_lexicon.h"
#include "window_services.h"

namespace cluewright {
namespace {

// WHEN A CLOCK IS HUNGRY, IT GOES BACK FOUR SECONDS. The solver is certain of it.
const QString kQuip = QStringLiteral("VITF Q ESGEA OL IXFUKN, OZ UGTL WQEA YGXK LTEGFRL.");
// In small letters with the punctuation of the clue. Tests turn the solution into small letters
// before comparing, since a guess typed as a capital stays one.
const QString kQuipAnswer = QStringLiteral("when a clock is hungry, it goes back four seconds.");
// The right plain letter of each cipher letter of kQuip, '.' where the clue lacks the letter.
constexpr char kQuipKey[] = "k...cno.h.rs.yi.adlegwbuft";
// Two short words the solver cannot be sure of: YOU CAN, YOU ARE, FOR THE...
const QString kUnsure = QStringLiteral("XYZ QWV");
// No dictionary word has seven of one letter.
const QString kNoAnswer = QStringLiteral("QQQQQQQ");

// Box number of a capital cipher letter: A is 0, Q is 16, Z is 25. A small letter would give a
// number that has no box.
int Index(char letter) { return letter - 'A'; }

class Fixture {
 public:
  // The word data can be pointed elsewhere, which one test uses to name a file that does not
  // exist. The window is built here but stays hidden until Show().
  explicit Fixture(std::filesystem::path word_data = CLUEWRIGHT_TEST_LEXICON)
      : services_(folder_.path().toStdString(), {}, std::move(word_data)),
        window_(std::make_unique<ui::frmCluewright>(services_.services)) {}

  // Keys reach the focused control of an active window, so a test that uses Run() calls this
  // first. The result is returned for the caller to check, because a QVERIFY in here could not end
  // the test.
  bool Show() {
    window_->show();
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_.get());
  }

  template <typename T>
  T* Find(const QString& name) const {
    return test::FindControl<T>(*window_, name);
  }
  ui::frmCluewright& window() { return *window_; }
  std::string SaveFile() const {
    return folder_.filePath(QStringLiteral("Cluewright.sav")).toStdString();
  }
  QPlainTextEdit* Clue() const { return Find<QPlainTextEdit>("txtClue"); }
  QPlainTextEdit* Solution() const { return Find<QPlainTextEdit>("txtSolution"); }
  ui::LetterBox* Box(int i) const {
    return Find<ui::LetterBox>(QStringLiteral("txtLetter%1").arg(i));
  }
  QAction* Item(const QString& name) const { return Find<QAction>(name); }
  QString Status() const { return Find<QLabel>("lblStatus")->text(); }
  ui::SolveRunner* Runner() const { return Find<ui::SolveRunner>({}); }
  test::RecordingMessageBox& messages() { return services_.messages; }

  void SetClue(const QString& text) { Clue()->setPlainText(text); }
  // "T=e G=x": cipher letter = guess.
  void Guess(const QString& guesses) {
    for (const QString& g : guesses.split(u' ', Qt::SkipEmptyParts)) {
      // "T=e" puts "e" into box 'T' - 'A' = 19. The text starts at position 2, after the letter
      // and the equals sign, and may be empty or something other than a letter, such as "7".
      Box(g[0].unicode() - u'A')->setText(g.mid(2));
    }
  }
  // Reads the boxes in the order A to Z and leaves out empty ones, so guesses given as "T=e G=x
  // L=q" come back as "G=x L=q T=e". Expected texts must be written in that order.
  QString Guesses() const {
    QString out;
    for (int i = 0; i < 26; ++i) {
      if (!Box(i)->text().isEmpty()) out += QChar(u'A' + i) + (u'=' + Box(i)->text()) + u' ';
    }
    return out.trimmed();
  }

  // Presses a key where the focus is and waits for the command it starts to settle.
  bool Run(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The spy is made before the key is sent so that the signal cannot slip by.
    QSignalSpy settled(Runner(), &ui::SolveRunner::Settled);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    // A command that starts no solve, such as Undo, leaves the runner idle and counts as settled
    // at once. Otherwise this runs the event loop until Settled comes, and gives false after 20
    // seconds.
    return !Runner()->Busy() || settled.wait(20000);
  }

 private:
  // The order of these three matters: members are destroyed last to first, so the window goes
  // before its services and the services before the folder they were given.
  QTemporaryDir folder_;
  test::WindowServices services_;
  std::unique_ptr<ui::frmCluewright> window_;
};

// What the user does while a solve is still running.
enum class Change { kTypeClue, kTypeGuess, kClear, kLoad };
enum class Command { kClear, kLoad };

// Runs cluewright-solve's own entry point on these arguments; its status.
int RunSolve(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  const std::vector<std::string_view> views(args.begin(), args.end());
  cli::Services services{
      {in, out, err}, test::TestWords(), {"/nonexistent/Cluewright.sav", ""}, {}};
  const int status = cli::Run(views, services);
  if (status != 0) qWarning("cluewright-solve: %s", err.str().c_str());
  return status;
}

bool Revealed(const ui::LetterBox* box) { return box->HasMark(ui::LetterMark::kRevealed); }
bool MarkedWrong(const ui::LetterBox* box) { return box->HasMark(ui::LetterMark::kWrong); }

}  // namespace
}  // namespace cluewright

// The macro has to be used outside a namespace, so cluewright is closed before it and opened again
// after it. It lets the two enums be used as test data columns.
Q_DECLARE_METATYPE(cluewright::Change)
Q_DECLARE_METATYPE(cluewright::Command)

namespace cluewright {

class HintMenuTest : public QObject {
  Q_OBJECT

 private slots:
  // Between File and Help, each command on its function key and its help topic.
  void menuHoldsTheCommandsOnTheirKeys() {
    Fixture f;
    QStringList titles;
    // Compared as a list, so the order of the menus counts and an extra one fails the test.
    for (QAction* menu : f.window().menuBar()->actions()) titles << menu->objectName();
    QCOMPARE(titles, QStringList({"mnuFile", "mnuEdit", "mnuSolve", "mnuHelp"}));
    const struct {
      const char* name;
      QKeySequence key;
    } items[] = {{"mnuSolveReveal", Qt::Key_F5},
                 {"mnuSolveCheck", Qt::Key_F6},
                 {"mnuSolveWords", Qt::Key_F7},
                 {"mnuSolveAnswer", Qt::Key_F8}};
    for (const auto& item : items) {
      QCOMPARE(f.Item(item.name)->shortcut(), item.key);
      // The four commands share one help topic.
      QCOMPARE(f.Item(item.name)->property("HelpContextID").toInt(), 1003);
    }
  }

  // The surest letter goes into its box as if typed, marked and focused; Ctrl+Z in that box takes
  // it out again.
  void revealPutsOneRightLetterAndUndoTakesItOut() {
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(kQuip);
    f.Guess(QStringLiteral("T=e"));
    // Put in the saved state by hand, so that the change to "not saved" further down can come from
    // the reveal alone and not from the clue and guess set above.
    f.window().SetTitle(u"Cluewright (saved)");
    // With the focus in a letter box F5 would reveal that box; from the clue the solver picks the
    // letter.
    f.Clue()->setFocus();
    QVERIFY(f.Run(Qt::Key_F5));

    QStringList filled = f.Guesses().split(u' ');
    // Taking out the guess made before must leave exactly one entry, the revealed one, wherever it
    // stands in the alphabet. "G=o T=e", for one, leaves "G=o".
    QVERIFY2(filled.removeOne(QStringLiteral("T=e")) && filled.size() == 1, qPrintable(f.Status()));
    // An entry "G=o" gives 'G' - 'A' = 6, and place 6 of kQuipKey holds the expected o. The test
    // does not fix which letter the solver finds surest.
    const int revealed = filled[0][0].unicode() - u'A';
    QCOMPARE(f.Box(revealed)->text(), QString(QChar::fromLatin1(kQuipKey[revealed])));
    QVERIFY(Revealed(f.Box(revealed)));
    QCOMPARE(QApplication::focusWidget(), f.Box(revealed));
    QVERIFY(f.Solution()->toPlainText().contains(QChar::fromLatin1(kQuipKey[revealed])));
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Cluewright (not saved)"));
    QVERIFY(f.Status().contains(QChar(u'A' + revealed)));

    // Goes to the revealed box, which has the focus now. The guess typed earlier has to stay.
    QVERIFY(f.Run(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(f.Guesses(), QStringLiteral("T=e"));
  }

  void checkMarksOnlyWrongGuesses_data() {
    QTest::addColumn<QString>("clue");
    QTest::addColumn<QString>("guesses");
    QTest::addColumn<QString>("wrong");  // cipher letters
    QTest::addColumn<QString>("said");
    // In kQuip G stands for o and Z for t, so x and q are wrong, while T=e and L=s are right: 2 of
    // 4.
    QTest::addRow("two wrong of four") << kQuip << "T=e G=x L=s Z=q"
                                       << "GZ"
                                       << "2 of 4 guesses are wrong.";
    QTest::addRow("capitals count as guesses") << kQuip << "T=E O=I"
                                               << ""
                                               << "All 2 guesses are right.";
    QTest::addRow("one right") << kQuip << "T=e"
                               << ""
                               << "Your guess is right.";
    // The box is filled, but not with a letter, so it is not counted and there is nothing left to
    // check.
    QTest::addRow("a digit is no guess") << kQuip << "T=7"
                                         << ""
                                         << "There are no guesses to check yet.";
    // When the answer is not certain no guess is called right or wrong, and no box is marked.
    QTest::addRow("unsure") << kUnsure << "X=y"
                            << ""
                            << "Cannot tell yet: the solver is not certain of the answer.";
    QTest::addRow("no answer") << kNoAnswer << "Q=e"
                               << ""
                               << "Cannot tell yet: the solver is not certain of the answer.";
  }

  // Never shows a right letter: the boxes keep what was typed.
  void checkMarksOnlyWrongGuesses() {
    QFETCH(QString, clue);
    QFETCH(QString, guesses);
    QFETCH(QString, wrong);
    QFETCH(QString, said);
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(clue);
    f.Guess(guesses);
    const QString before = f.Guesses();
    // From a button, so the key has to work also when the focus is outside the text boxes.
    f.Find<QPushButton>("cmdSave")->setFocus();
    QVERIFY(f.Run(Qt::Key_F6));
    QCOMPARE(f.Status(), said);
    QCOMPARE(f.Guesses(), before);
    QString marked;
    for (int i = 0; i < 26; ++i) {
      // Collected from A to Z, so the expected letters must be in that order too.
      if (MarkedWrong(f.Box(i))) marked += QChar(u'A' + i);
    }
    QCOMPARE(marked, wrong);
  }

  void badInputGetsAWordAndChangesNothing_data() {
    QTest::addColumn<QString>("clue");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("said");
    // Makes eight rows: an empty clue and a clue without letters for each of the four commands.
    // The two have different messages, though neither gives the solver anything to work on.
    for (const auto& [name, key] :
         {std::pair{"reveal", Qt::Key_F5}, std::pair{"check", Qt::Key_F6},
          std::pair{"words", Qt::Key_F7}, std::pair{"answer", Qt::Key_F8}}) {
      QTest::addRow("empty clue, %s", name) << QString() << int{key} << "Type a clue first.";
      QTest::addRow("no letters, %s", name)
          << QStringLiteral("12, 34!") << int{key} << "The clue has no letters to solve.";
    }
    // Check has no such row here; its words for a clue without an answer are among the rows of the
    // test above.
    QTest::addRow("no answer, reveal")
        << kNoAnswer << int{Qt::Key_F5} << "No answer fits this clue.";
    QTest::addRow("no answer, answer")
        << kNoAnswer << int{Qt::Key_F8} << "No answer fits this clue.";
    // This command looks at one word and not at the whole clue, so its message names the word.
    QTest::addRow("no answer, words")
        << kNoAnswer << int{Qt::Key_F7}
        << "No dictionary word with the pattern of QQQQQQQ fits your guesses.";
  }

  void badInputGetsAWordAndChangesNothing() {
    QFETCH(QString, clue);
    QFETCH(int, key);
    QFETCH(QString, said);
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(clue);
    f.Clue()->setFocus();
    QVERIFY(f.Run(Qt::Key(key)));
    QCOMPARE(f.Status(), said);
    QCOMPARE(f.Guesses(), QString());
    QCOMPARE(f.Clue()->toPlainText(), clue);
    // A dialog may have been made already, as long as it is not on the screen.
    QVERIFY(f.window().findChild<QDialog*>() == nullptr ||
            !f.window().findChild<QDialog*>()->isVisible());
    QVERIFY(f.messages().said.isEmpty());
  }

  void unreadableWordDataIsToldNotFatal_data() {
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("said");
    QTest::addRow("missing") << false << QStringLiteral("No such file or directory");
    QTest::addRow("damaged") << true << QStringLiteral("not Cluewright's word data");
  }

  // Word data that cannot be read, or is refused as damaged, is told in the status line with the
  // file's name; the window keeps the puzzle and goes on working.
  void unreadableWordDataIsToldNotFatal() {
    QFETCH(bool, damaged);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString words = folder.filePath(QStringLiteral("lexicon.bin"));
    if (damaged) {
      const QFileInfo real(QStringLiteral(CLUEWRIGHT_TEST_LEXICON));
      QVERIFY(QFile::copy(real.filePath(), words));
      QVERIFY(QFile::copy(real.dir().filePath(QStringLiteral("trigram.bin")),
                          folder.filePath(QStringLiteral("trigram.bin"))));
      QFile file(words);
      // The first word's text offset, just past the header.
      QVERIFY(file.open(QIODevice::ReadWrite) &&
              file.seek(sizeof(cluewright::solver::lexicon_layout::Header)));
      QVERIFY(file.write("\xf0\xff\xff\x7f", 4) == 4);
    }
    Fixture f(words.toStdString());
    QVERIFY(f.Show());
    f.SetClue(kQuip);
    f.Clue()->setFocus();
    QVERIFY(f.Run(Qt::Key_F5));
    QVERIFY2(f.Status().startsWith(QStringLiteral("The word data could not be read: ")) &&
                 f.Status().contains(words) && f.Status().contains(said),
             qPrintable(f.Status()));
    QCOMPARE(f.Guesses(), QString());
    QCOMPARE(f.Clue()->toPlainText(), kQuip);
    f.Clue()->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.Clue(), QStringLiteral("Q"));
    QVERIFY(f.Solution()->toPlainText().endsWith(u'_'));
  }

  void aChangeDuringASolveDropsItsResult_data() {
    QTest::addColumn<Change>("change");
    QTest::addRow("typing in the clue") << Change::kTypeClue;
    QTest::addRow("typing a guess") << Change::kTypeGuess;
    QTest::addRow("Clear") << Change::kClear;
    QTest::addRow("Load") << Change::kLoad;
  }

  // The result arrives through the event loop, so a change made before the loop runs again is
  // sure to come first.
  void aChangeDuringASolveDropsItsResult() {
    QFETCH(Change, change);
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(QStringLiteral("ABC"));
    f.Find<QPushButton>("cmdSave")->click();
    f.SetClue(kQuip);
    f.Clue()->setFocus();
    QSignalSpy settled(f.Runner(), &ui::SolveRunner::Settled);
    QTest::keyClick(f.Clue(), Qt::Key_F8);
    QVERIFY(f.Runner()->Busy());
    QString after;
    switch (change) {
      case Change::kTypeClue:
        f.Clue()->moveCursor(QTextCursor::End);
        QTest::keyClick(f.Clue(), Qt::Key_Exclam);
        after = kQuip + u'!';
        break;
      case Change::kTypeGuess:
        f.Box(Index('Q'))->setFocus();
        QTest::keyClick(f.Box(Index('Q')), Qt::Key_Z);
        after = kQuip;
        break;
      case Change::kClear:
        f.Find<QPushButton>("cmdClear")->click();
        break;
      case Change::kLoad:
        f.Find<QPushButton>("cmdLoad")->click();
        after = QStringLiteral("ABC");
        break;
    }
    // What the change itself said, which the dropped answer must leave alone.
    const QString said = f.Status() == QStringLiteral("Working\u2026") ? QString() : f.Status();
    const QString guesses = f.Guesses();
    QVERIFY(settled.wait(20000));
    QCOMPARE(f.Clue()->toPlainText(), after);
    QCOMPARE(f.Guesses(), guesses);
    QCOMPARE(f.Status(), said);
    if (change == Change::kLoad) QVERIFY(said.startsWith(QStringLiteral("Loaded from ")));
  }

  // The word at the cursor, narrowed by the guesses; Enter types the chosen word's letters.
  void wordsLikeThisTypesTheChosenWord_data() {
    QTest::addColumn<bool>("in_solution");
    QTest::addRow("cursor in the clue") << false;
    QTest::addRow("click in the solution") << true;
  }

  void wordsLikeThisTypesTheChosenWord() {
    QFETCH(bool, in_solution);
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(kQuip);
    f.Guess(QStringLiteral("E=c"));  // ESGEA: c _ _ c _
    // ESGEA starts at position 7, so this is 9, inside the word. The same position is used in both
    // boxes, as the solution stands character for character under the clue.
    const int at = static_cast<int>(kQuip.indexOf(QStringLiteral("ESGEA"))) + 2;
    QPlainTextEdit* box = in_solution ? f.Solution() : f.Clue();
    box->setFocus();
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(at);
    box->setTextCursor(cursor);
    QVERIFY(f.Run(Qt::Key_F7));

    auto* list = f.Find<QListWidget>("dlgWordsList");
    // The list may open a little after the solve has settled, so the check is repeated for a
    // while.
    QTRY_VERIFY(list->isVisible());
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    QVERIFY2(shown.contains(QStringLiteral("clock")), qPrintable(shown.join(u' ')));
    for (const QString& word : shown) {
      // E is both first and fourth in ESGEA, so the one guess E=c fixes two places of the word:
      // "clock" fits, a word with another fourth letter does not.
      QVERIFY2(word.size() == 5 && word[0] == u'c' && word[3] == u'c', qPrintable(word));
    }
    list->setCurrentRow(static_cast<int>(shown.indexOf(QStringLiteral("clock"))));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    // "clock" laid over ESGEA gives E=c, S=l, G=o, E=c again and A=k. Four boxes are filled, one
    // of them as it was.
    QCOMPARE(f.Guesses(), QStringLiteral("A=k E=c G=o S=l"));
  }

  // Certain: every box filled, no question while no typed guess would change.
  void showTheAnswerFillsEveryBox() {
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(kQuip);
    // A capital on purpose: it is the right letter, so it must neither bring up the question nor
    // be rewritten as a small e.
    f.Guess(QStringLiteral("T=E"));
    f.Clue()->setFocus();
    QVERIFY(f.Run(Qt::Key_F8));
    QCOMPARE(f.Solution()->toPlainText().toLower(), kQuipAnswer);
    QVERIFY(f.messages().said.isEmpty());
    QCOMPARE(f.Box(Index('T'))->text(), QStringLiteral("E"));  // right as typed: left alone
  }

  // A letter the window fills in is saved as cluewright-solve saves it, so the file does not tell
  // which program wrote it: the same puzzle gives the same bytes.
  void bothProgramsSaveAFilledLetterAlike_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("options");
    QTest::addRow("Reveal") << int{Qt::Key_F5} << QStringList{"--reveal", "1"};
    QTest::addRow("Show the answer") << int{Qt::Key_F8} << QStringList{};
  }

  void bothProgramsSaveAFilledLetterAlike() {
    QFETCH(int, key);
    QFETCH(QStringList, options);
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(kQuip);
    f.Guess(QStringLiteral("T=E G=o"));
    f.Find<QPushButton>("cmdSave")->click();
    const std::string given = test::ReadBytes(f.SaveFile());
    const std::string solved = f.SaveFile() + ".solved";
    std::vector<std::string> args{"--from-save=" + f.SaveFile(), "--to-save=" + solved};
    for (const QString& option : options) args.push_back(option.toStdString());
    QCOMPARE(RunSolve(args), 0);

    f.Clue()->setFocus();
    QVERIFY(f.Run(static_cast<Qt::Key>(key)));
    f.Find<QPushButton>("cmdSave")->click();
    const std::string window = test::ReadBytes(f.SaveFile());
    QCOMPARE(window, test::ReadBytes(solved));
    // Both filled in letters, and kept the guesses as typed.
    QVERIFY(window != given);
    QVERIFY(window.find("\r\nE\r\n") != std::string::npos);
  }

  void showTheAnswerAsksBeforeReplacingGuesses_data() {
    QTest::addColumn<bool>("yes");
    QTest::addRow("yes") << true;
    QTest::addRow("no") << false;
  }

  void showTheAnswerAsksBeforeReplacingGuesses() {
    QFETCH(bool, yes);
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(kQuip);
    // G and L are wrong, since they stand for o and s, and T is right. So the question speaks of 2
    // guesses, not 3.
    f.Guess(QStringLiteral("T=e G=x L=q"));
    // Set before the key, because the question is asked and answered while Run() is still waiting.
    f.messages().next_answer = yes;
    f.Find<QPushButton>("cmdSave")->setFocus();
    QVERIFY(f.Run(Qt::Key_F8));
    QCOMPARE(f.messages().said.size(), 1);
    QVERIFY2(f.messages().said[0].contains(QStringLiteral("2 guesses")),
             qPrintable(f.messages().said[0]));
    if (!yes) {
      // A no leaves the empty boxes empty as well; the answer is not filled in around the guesses.
      QCOMPARE(f.Guesses(), QStringLiteral("G=x L=q T=e"));
      return;
    }
    QCOMPARE(f.Solution()->toPlainText().toLower(), kQuipAnswer);
    // Undo from outside a text box puts the guesses back.
    QVERIFY(f.Run(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(f.Guesses(), QStringLiteral("G=x L=q T=e"));
  }

  // Unsure: the best few answers as text; the one picked fills the boxes.
  void showTheAnswerWhenUnsureOffersTheBestFew() {
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(kUnsure);
    f.Clue()->setFocus();
    QVERIFY(f.Run(Qt::Key_F8));
    auto* list = f.Find<QListWidget>("dlgAnswersList");
    QTRY_VERIFY(list->isVisible());
    QVERIFY(list->count() > 1);
    const QString second = list->item(1)->text();
    QCOMPARE(second.size(), kUnsure.size());
    // Offering the answers changes nothing; the boxes wait for a choice.
    QCOMPARE(f.Guesses(), QString());
    // Moves from the first answer to the second, so the test shows that the chosen one is used and
    // not simply the best.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    // Compared in capitals, so the case used by the list and by the boxes does not matter.
    QCOMPARE(f.Solution()->toPlainText().toUpper(), second.toUpper());
  }

  // A clue printed without word breaks is answered in its own groups, and the status line says
  // the words it reads as.
  void showTheAnswerOfAClueWithoutBreaksSaysItsWords() {
    const QString clue = QStringLiteral(
        "RTHAX IPJQU JXNHI DXAUX EIAUQ RTHLA JIRAR THPJL NHRHB HLEPA LQZQO JQIFA COTRY LHDTF LHJI");
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(clue);
    f.Clue()->setFocus();
    QVERIFY(f.Run(Qt::Key_F8));
    if (auto* list = f.Find<QListWidget>("dlgAnswersList"); list != nullptr && list->isVisible()) {
      QTest::keyClick(list, Qt::Key_Return);
      QTRY_VERIFY(!list->isVisible());
    }
    QCOMPARE(f.Solution()->toPlainText().toUpper(),
             QStringLiteral("THEOL DMANW ALKED SLOWL YDOWN THERO ADTOT HEMAR KETEV ERYMO RNING "
                            "ANDBO UGHTF RESHB READ"));
    QVERIFY2(f.Status().endsWith(QStringLiteral("It reads: THE OLD MAN WALKED SLOWLY DOWN THE "
                                                "ROAD TO THE MARKET EVERY MORNING AND BOUGHT "
                                                "FRESH BREAD")),
             qPrintable(f.Status()));
  }

  // A list made for the puzzle as it was closes when the puzzle changes.
  void aChangeClosesAnOpenList() {
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(kUnsure);
    f.Clue()->setFocus();
    QVERIFY(f.Run(Qt::Key_F8));
    auto* list = f.Find<QListWidget>("dlgAnswersList");
    QTRY_VERIFY(list->isVisible());
    f.Box(Index('X'))->setText(QStringLiteral("m"));
    // Checked at once, without waiting: the list closes during the change itself, so it cannot be
    // used on a puzzle it was not made for.
    QVERIFY(!list->isVisible());
    QCOMPARE(f.Guesses(), QStringLiteral("X=m"));
  }

  void clearAndLoadCanBeUndone_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("by_key");
    QTest::addRow("Clear, Ctrl+Z") << Command::kClear << true;
    QTest::addRow("Clear, Undo item") << Command::kClear << false;
    QTest::addRow("Load, Ctrl+Z") << Command::kLoad << true;
    QTest::addRow("Load, Undo item") << Command::kLoad << false;
  }

  void clearAndLoadCanBeUndone() {
    QFETCH(Command, command);
    QFETCH(bool, by_key);
    Fixture f;
    QVERIFY(f.Show());
    // A saved puzzle that differs from kQuip, so that Load visibly replaces the clue and there is
    // something to undo.
    f.SetClue(QStringLiteral("ABC"));
    f.Find<QPushButton>("cmdSave")->click();
    f.SetClue(kQuip);
    f.Guess(QStringLiteral("T=e G=x"));
    const char* button = command == Command::kClear ? "cmdClear" : "cmdLoad";
    // A mouse click and not click(), so the focus moves as it does for a user before Ctrl+Z goes
    // to the control that has it.
    QTest::mouseClick(f.Find<QPushButton>(button), Qt::LeftButton);
    // Makes sure the command did something; otherwise the checks after the undo would pass for
    // nothing.
    QVERIFY(f.Clue()->toPlainText() != kQuip);
    QCOMPARE(f.Item("mnuEditUndo")->text(),
             command == Command::kClear ? "&Undo Clear" : "&Undo Load");
    if (by_key) {
      QVERIFY(f.Run(Qt::Key_Z, Qt::ControlModifier));
    } else {
      f.Item("mnuEditUndo")->trigger();
    }
    QCOMPARE(f.Clue()->toPlainText(), kQuip);
    QCOMPARE(f.Guesses(), QStringLiteral("G=x T=e"));
    // The undone command is offered again under its own name, now on the Redo item.
    QCOMPARE(f.Item("mnuEditRedo")->text(),
             command == Command::kClear ? "&Redo Clear" : "&Redo Load");
  }

  // With the focus in a letter box, F5 reveals that box's letter when the solver is sure of it.
  void revealInAFocusedBoxRevealsItsLetter() {
    Fixture f;
    QVERIFY(f.Show());
    f.SetClue(kQuip);
    // The focus decides the letter, so the order is free and runs against the alphabet here.
    // Letters revealed in one round stand as guesses in the next.
    for (const char letter : {'Z', 'K', 'A'}) {
      const int i = Index(letter);
      f.Box(i)->setFocus();
      QVERIFY(f.Run(Qt::Key_F5));
      QCOMPARE(f.Box(i)->text(), QString(QChar::fromLatin1(kQuipKey[i])));
      QVERIFY(Revealed(f.Box(i)));
    }
    QCOMPARE(f.Guesses(), QStringLiteral("A=k K=r Z=t"));
  }

  // A solve that outlasts a moment is said to be working, while the window keeps answering; a
  // megabyte of clue is answered without freezing it.
  void aLongSolveSaysItIsWorking() {
    Fixture f;
    QVERIFY(f.Show());
    QSignalSpy settled(f.Runner(), &ui::SolveRunner::Settled);
    // A stand-alone job that sleeps in place of solving. It runs apart from the window's thread,
    // or the status could not change meanwhile, and the empty Apply it returns gives the window
    // nothing to put in.
    f.Runner()->Start([](const solver::Lexicon&) {
      // Three times the delay after which the status line speaks up, which leaves time to see the
      // text before the job ends.
      QThread::msleep(3 * ui::SolveRunner::kMomentMs);
      return ui::SolveRunner::Apply();
    });
    QTRY_COMPARE_WITH_TIMEOUT(f.Status(), QStringLiteral("Working\u2026"), 5000);
    QVERIFY(f.window().Solving());  // what the program's end does not wait for
    QVERIFY(settled.wait(20000));
    QCOMPARE(f.Status(), QString());
    // Asked repeatedly, as the work may be seen to end a little after Settled.
    QTRY_VERIFY(!f.window().Solving());

    // The clue with its blank is 51 characters, so the loop stops after 20561 rounds, just past
    // 1048576. Repeating it keeps the same letters, and so the same answer.
    QString clue;
    while (clue.size() < (1 << 20)) clue += kQuip + u' ';
    f.SetClue(clue);
    f.Clue()->setFocus();
    QTest::keyClick(f.Clue(), Qt::Key_F8);
    // The spy is used a second time: wait() looks for a new signal, not the one already recorded.
    // The limit is generous because of the size of the clue.
    QVERIFY(settled.wait(120000));
    // One box is enough to show that the answer arrived: V is the first letter of the clue and
    // stands for w.
    QCOMPARE(f.Box(Index('V'))->text(), QStringLiteral("w"));
  }
};

}  // namespace cluewright

// Supplies main() with a QApplication, which the widgets need. The moc output follows because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(cluewright::HintMenuTest)
#include "hint_menu_test.moc"
