// Typing into the main window against the toolkit's own cost, measured in the same run: the
// same keystroke into a bare box of the same kind holding the same text, plus one setPlainText
// of the new solution into a bare solution box, and for the worst clue edit the letter row's own
// changes made to bare controls. Both sides are timed until their windows have painted, so Qt's
// layout is included. Each ratio is the median of many pairs timed back to back in alternating
// order, so a drift of the machine hits both sides of a pair alike. Start-up is a fresh process
// showing the window with its aids to solving against one showing it without them. Headless.

#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "field_puzzle_view.h"
#include "frm_cluewright.h"
#include "help_viewer.h"
#include "history_commands.h"
#include "launcher.h"
#include "lexicon_file.h"
#include "message_box.h"
#include "puzzle_file.h"
#include "qt_text.h"
#include "registry.h"
#include "solver_on_demand.h"

namespace cluewright {
namespace {

constexpr int kLetters = 26;
constexpr int kClueLimit = 32766;
// Pairs per case, in rounds.
constexpr int kRounds = 5;
constexpr int kPairsPerRound = 31;
constexpr double kGoal = 1.15;
// The two keys typed in turn, so that every run changes what the box holds.
constexpr char kKeys[] = {'p', 'q'};
constexpr int kStartUpRuns = 61;
constexpr double kStartUpGoal = 1.05;

QString Sentences(int length, bool lines) {
  const QString text = QStringLiteral(
      "Jackdaws love my big sphinx of quartz, said the 3 judges. \"Why?\" asked Wolf. "
      "The quick brown fox jumps over the lazy dog; zebras vex quietly! ");
  QString clue;
  int line_length = 0;
  while (clue.size() < length) {
    const QChar c = text[clue.size() % text.size()];
    // Lines of about 60 characters, broken at a space as a newspaper column would.
    if (lines && line_length >= 60 && c == u' ') {
      clue += u'\n';
      line_length = 0;
    } else {
      clue += c;
      ++line_length;
    }
  }
  return clue;
}

// Every letter turned into E: with the 25 other letters after it, one keystroke over those
// 25 drops 25 guesses.
QString OnlyLetterE(QString text) {
  for (QChar& c : text) {
    if (c.isUpper()) c = u'E';
    if (c.isLower()) c = u'e';
  }
  return text;
}

std::u16string GuessFor(int index) {
  return std::u16string(1, static_cast<char16_t>(u'a' + (index * 7 + 3) % kLetters));
}

// Qt paints a changed window on a timer of its own, so a single pass of the event loop may end
// before or after the paint. Waiting a little lets every pending paint happen; the wait costs
// no processor time, which is what is measured.
void Settle() { QTest::qWait(20); }

// This thread's processor time: beside other work on a shared machine, the time spent waiting
// for a processor would say more about the neighbours than about the window. Headless, Qt lays
// out and paints on this thread.
qint64 ThreadNanos() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The typed box has the focus in the active window, as when a user types: a focused box
// also answers the input method on every change.
qint64 TimeOnce(QWidget* typed, const std::function<void()>& prepare,
                const std::function<void()>& act) {
  typed->activateWindow();
  typed->setFocus();
  if (!QTest::qWaitForWindowActive(typed->window())) qFatal("window not activated");
  prepare();
  Settle();
  const qint64 start = ThreadNanos();
  act();
  Settle();
  return ThreadNanos() - start;
}

template <typename T>
double Median(std::vector<T> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return static_cast<double>(values[values.size() / 2]);
}

// What one figure compares: how to bring the window and the floor to the case's state, and one
// timed run of each side.
struct Case {
  std::string name;
  double goal;
  std::function<void()> prepare{};
  std::function<qint64(int)> measured{};
  std::function<qint64(int)> floor{};
  std::vector<qint64> measured_ns{};
  std::vector<qint64> floor_ns{};
  std::vector<double> ratios{};
};

// Which side goes first alternates, so whatever one side leaves warm for the next, and a drift of
// the machine, hit both alike; a pair disturbed on one side is one outlier among many ratios.
void RunPair(Case& one, int order, int run) {
  if (order % 2 == 0) {
    one.measured_ns.push_back(one.measured(run));
    one.floor_ns.push_back(one.floor(run));
  } else {
    one.floor_ns.push_back(one.floor(run));
    one.measured_ns.push_back(one.measured(run));
  }
  one.ratios.push_back(static_cast<double>(one.measured_ns.back()) /
                       static_cast<double>(one.floor_ns.back()));
}

void Print(const Case& one) {
  std::vector<double> sorted = one.ratios;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%-28s window %9.1f us  floor %9.1f us  ratios p25 %.3f p75 %.3f  pairs %zu\n",
              one.name.c_str(), Median(one.measured_ns) / 1000, Median(one.floor_ns) / 1000,
              sorted[sorted.size() / 4], sorted[sorted.size() * 3 / 4], sorted.size());
  if (one.goal > 0) {
    std::printf("RATIO %s %.3f goal <= %.2f\n", one.name.c_str(), Median(one.ratios), one.goal);
  } else {
    std::printf("INFO %s %.3f no goal\n", one.name.c_str(), Median(one.ratios));
  }
  std::fflush(stdout);
}

// Each case runs a share of its pairs in every round, so a spell of other work on the machine
// lands on a few pairs of every case rather than on all pairs of one.
void RunInRounds(std::vector<Case>& cases, int rounds, int pairs_per_round) {
  for (int round = 0; round < rounds; ++round) {
    for (Case& one : cases) {
      one.prepare();
      for (int run = 0; run < pairs_per_round; ++run) {
        RunPair(one, round * pairs_per_round + run, run);
      }
    }
  }
  for (const Case& one : cases) Print(one);
}

void CopyLayout(const QPlainTextEdit& from, QPlainTextEdit& to) {
  to.setFont(from.font());
  to.setFixedSize(from.size());
  to.setHorizontalScrollBarPolicy(from.horizontalScrollBarPolicy());
  to.setVerticalScrollBarPolicy(from.verticalScrollBarPolicy());
  to.setReadOnly(from.isReadOnly());
}

void SelectRange(QPlainTextEdit& box, int from, int to) {
  QTextCursor cursor = box.textCursor();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  box.setTextCursor(cursor);
}

// The main window beside a bare window holding one box of each kind it needs.
class Bench {
 public:
  Bench() {
    window_ = std::make_unique<ui::frmCluewright>(services_);
    clue_ = window_->findChild<QPlainTextEdit*>("txtClue");
    solution_ = window_->findChild<QPlainTextEdit*>("txtSolution");

    bare_box_ = new QLineEdit(&bare_);
    bare_clue_ = new QPlainTextEdit(&bare_);
    bare_solution_ = new QPlainTextEdit(&bare_);
    CopyLayout(*clue_, *bare_clue_);
    CopyLayout(*solution_, *bare_solution_);
    bare_solution_->move(0, clue_->height());
    for (int i = 0; i < kLetters; ++i) {
      const auto* label = window_->findChild<QLabel*>(QStringLiteral("lblLetter%1").arg(i));
      const auto* box = window_->findChild<QLineEdit*>(QStringLiteral("txtLetter%1").arg(i));
      bare_labels_[i] = new QLabel(label->text(), &bare_);
      bare_labels_[i]->setFont(label->font());
      bare_labels_[i]->setGeometry(label->geometry());
      bare_letters_[i] = new QLineEdit(&bare_);
      bare_letters_[i]->setFont(box->font());
      bare_letters_[i]->setGeometry(box->geometry());
      // A caption shows its access key only with a buddy; without one it paints the "&".
      bare_labels_[i]->setBuddy(bare_letters_[i]);
    }
    bare_.resize(window_->size());
    window_->show();
    bare_.show();
    if (!QTest::qWaitForWindowExposed(window_.get()) || !QTest::qWaitForWindowExposed(&bare_)) {
      qFatal("windows not shown");
    }
  }

  void SetPuzzle(const QString& clue) {
    window_->SetClueText(forms::ToU16(clue));
    for (int i = 0; i < kLetters; ++i) window_->SetLetterText(i, GuessFor(i));
    Settle();
  }

  QString Solution() const { return solution_->toPlainText(); }

  // A guess typed over the selected guess of the box of letter index.
  Case LetterKeystroke(const std::string& name, const QString& clue, int index) {
    auto* box = window_->findChild<QLineEdit*>(QStringLiteral("txtLetter%1").arg(index));
    auto after = std::make_shared<std::array<QString, 2>>();
    Case one{name, kGoal};
    one.prepare = [this, clue, box, after] {
      SetPuzzle(clue);
      bare_box_->setFont(box->font());
      bare_box_->setFixedSize(box->size());
      bare_box_->setMaxLength(1);
      // Left holding the second key, so that the first run changes the guess.
      for (int k : {0, 1}) {
        box->selectAll();
        QTest::keyClick(box, kKeys[k]);
        (*after)[k] = Solution();
      }
      bare_clue_->setPlainText(clue_->toPlainText());
    };
    one.measured = [box](int run) {
      return TimeOnce(
          box, [&] { box->selectAll(); }, [&] { QTest::keyClick(box, kKeys[run % 2]); });
    };
    one.floor = [this, after](int run) {
      return TimeOnce(
          bare_box_,
          [&] {
            bare_box_->setText(QString(QChar(kKeys[(run + 1) % 2])));
            bare_box_->selectAll();
          },
          [&] {
            QTest::keyClick(bare_box_, kKeys[run % 2]);
            bare_solution_->setPlainText((*after)[run % 2]);
          });
    };
    return one;
  }

  // A guess typed in the solution box at a place of letter index, against the same guess typed
  // into that letter's box: typing in place must cost little more than typing in the row.
  Case SolutionKeystroke(const std::string& name, const QString& clue, int index) {
    auto* box = window_->findChild<QLineEdit*>(QStringLiteral("txtLetter%1").arg(index));
    const QChar letter(u'a' + index);
    const int place = clue.indexOf(letter, clue.size() / 2, Qt::CaseInsensitive);
    Case one{name, kGoal};
    one.prepare = [this, clue, box] {
      SetPuzzle(clue);
      for (int k : {0, 1}) {
        box->selectAll();
        QTest::keyClick(box, kKeys[k]);
      }
    };
    // Both sides write the one guess, so each types the key the guess does not hold: a key
    // equal to it would change nothing and time nothing.
    const auto other_key = [box] { return box->text() == QChar(kKeys[0]) ? kKeys[1] : kKeys[0]; };
    one.measured = [this, place, other_key](int) {
      const char key = other_key();
      return TimeOnce(
          solution_, [&] { PutCursor(*solution_, place); },
          [&] { QTest::keyClick(solution_, key); });
    };
    one.floor = [box, other_key](int) {
      const char key = other_key();
      return TimeOnce(
          box, [&] { box->selectAll(); }, [&] { QTest::keyClick(box, key); });
    };
    return one;
  }

  // The clue's cursor moved by one key from one letter to another in the middle of the clue,
  // which highlights another letter, against one rendering of the solution shown.
  Case CursorMove(const std::string& name, const QString& clue) {
    int from = clue.size() / 2;
    while (!clue[from].isLetter() || !clue[from + 1].isLetter() ||
           clue[from].toUpper() == clue[from + 1].toUpper()) {
      ++from;
    }
    Case one{name, 1.0};
    one.prepare = [this, clue] {
      SetPuzzle(clue);
      bare_solution_->setPlainText(Solution());
    };
    one.measured = [this, from](int run) {
      return TimeOnce(
          clue_, [&] { PutCursor(*clue_, from + run % 2); },
          [&] { QTest::keyClick(clue_, run % 2 == 0 ? Qt::Key_Right : Qt::Key_Left); });
    };
    one.floor = [this](int) {
      const QString solution = Solution();
      return TimeOnce(
          bare_solution_, [] {}, [&] { bare_solution_->setPlainText(solution); });
    };
    return one;
  }

  // The clue's last character typed over, by letters that occur elsewhere in it.
  Case ClueKeystroke(const std::string& name, const QString& clue) {
    auto after = std::make_shared<std::array<QString, 2>>();
    Case one{name, kGoal};
    one.prepare = [this, clue, after] {
      SetPuzzle(clue);
      for (int k : {0, 1}) {
        SelectLast(*clue_);
        QTest::keyClick(clue_, kKeys[k]);
        (*after)[k] = Solution();
      }
      bare_clue_->setPlainText(clue_->toPlainText());
    };
    one.measured = [this](int run) {
      return TimeOnce(
          clue_, [&] { SelectLast(*clue_); }, [&] { QTest::keyClick(clue_, kKeys[run % 2]); });
    };
    one.floor = [this, after](int run) {
      return TimeOnce(
          bare_clue_, [&] { SelectLast(*bare_clue_); },
          [&] {
            QTest::keyClick(bare_clue_, kKeys[run % 2]);
            bare_solution_->setPlainText((*after)[run % 2]);
          });
    };
    return one;
  }

  // One keystroke over the only occurrences of 25 letters: 25 guesses emptied, each a nested
  // change with its own render.
  Case WorstClueEdit(const std::string& name, bool lines) {
    const QString others = QStringLiteral("ABCDFGHIJKLMNOPQRSTUVWXYZ");
    const QString clue = OnlyLetterE(Sentences(kClueLimit - others.size(), lines)) + others;
    const int from = clue.size() - others.size();
    auto after = std::make_shared<QString>();
    Case one{name, kGoal};
    one.prepare = [this, clue, from, after] {
      SetPuzzle(clue);
      SelectRange(*clue_, from, clue.size());
      QTest::keyClick(clue_, 'e');
      *after = Solution();
    };
    one.measured = [this, clue, from](int) {
      return TimeOnce(
          clue_,
          [&] {
            SetPuzzle(clue);
            SelectRange(*clue_, from, clue.size());
          },
          [&] { QTest::keyClick(clue_, 'e'); });
    };
    // The floor makes the letter row's own changes too (25 boxes emptied, 50 controls disabled,
    // 25 recoloured), so what is left above it is the model's and the window's.
    one.floor = [this, clue, from, after](int) {
      return TimeOnce(
          bare_clue_,
          [&] {
            bare_clue_->setPlainText(clue);
            SelectRange(*bare_clue_, from, clue.size());
            SetBareLetters(true);
          },
          [&] {
            QTest::keyClick(bare_clue_, 'e');
            SetBareLetters(false);
            bare_solution_->setPlainText(*after);
          });
    };
    return one;
  }

  // Every letter but E available with its guess, or every letter but E emptied and disabled.
  void SetBareLetters(bool available) {
    for (int i = 0; i < kLetters; ++i) {
      if (i == 'E' - 'A') continue;
      bare_letters_[i]->setText(available ? forms::ToQString(GuessFor(i)) : QString());
      bare_labels_[i]->setEnabled(available);
      bare_letters_[i]->setEnabled(available);
      QPalette palette = bare_letters_[i]->palette();
      palette.setColor(QPalette::Base,
                       bare_.palette().color(available ? QPalette::Base : QPalette::Button));
      bare_letters_[i]->setPalette(palette);
    }
  }

 private:
  static void PutCursor(QPlainTextEdit& box, int position) {
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(position);
    box.setTextCursor(cursor);
  }

  static void SelectLast(QPlainTextEdit& box) {
    const int end = box.document()->characterCount() - 1;
    SelectRange(box, end - 1, end);
  }

  forms::DesktopMessageBox message_box_;
  helpviewer::HelpViewer help_viewer_{{}, message_box_};
  platform::Registry registry_{[] { return false; }};
  platform::ProcessLauncher launcher_;
  solver::LexiconOnDemand words_{"/nonexistent/lexicon.bin"};  // typing never opens it
  solver::SolverOnDemand solver_{words_};
  // Every keystroke is recorded in the history, and the puzzle kept here as it would be.
  QTemporaryDir state_;
  ui::Services services_{{},
                         {"/nonexistent/Cluewright.sav", ""},
                         message_box_,
                         help_viewer_,
                         registry_,
                         launcher_,
                         solver_,
                         true,
                         picture::DefaultPictureReader(),
                         state_.path().toStdString()};
  std::unique_ptr<ui::frmCluewright> window_;
  QPlainTextEdit* clue_ = nullptr;
  QPlainTextEdit* solution_ = nullptr;
  QWidget bare_;
  QLineEdit* bare_box_ = nullptr;
  QPlainTextEdit* bare_clue_ = nullptr;
  QPlainTextEdit* bare_solution_ = nullptr;
  std::array<QLabel*, kLetters> bare_labels_{};
  std::array<QLineEdit*, kLetters> bare_letters_{};
};

}  // namespace
}  // namespace cluewright

namespace cluewright {
namespace {

// The main window with or without its aids to solving, built and shown until painted.
class WindowMaker {
 public:
  qint64 ShowWindow(bool hints) {
    ui::Services services = services_;
    services.hints = hints;
    const qint64 start = ThreadNanos();
    auto window = std::make_unique<ui::frmCluewright>(services);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qFatal("window not shown");
    Settle();
    const qint64 elapsed = ThreadNanos() - start;
    window.reset();
    Settle();
    return elapsed;
  }

 private:
  forms::DesktopMessageBox message_box_;
  helpviewer::HelpViewer help_viewer_{{}, message_box_};
  platform::Registry registry_{[] { return false; }};
  platform::ProcessLauncher launcher_;
  // Keystrokes and start-up never solve, so the word data is never opened.
  solver::LexiconOnDemand words_{"/nonexistent/lexicon.bin"};
  solver::SolverOnDemand solver_{words_};
  ui::Services services_{
      {},     {"/nonexistent/Cluewright.sav", ""}, message_box_, help_viewer_, registry_, launcher_,
      solver_};
};

// The headless platform warns of every window shown that it cannot pass size hints on.
QtMessageHandler standard_messages = nullptr;

void QuietHeadless(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  standard_messages(type, context, message);
}

constexpr char kStartUpChild[] = "--start-up-child";

// A fresh process of this program that starts the toolkit, shows one window and reports the
// processor time it took from the program's start, loading of libraries included.
qint64 StartInChild(bool hints) {
  QProcess child;
  child.start(
      QCoreApplication::applicationFilePath(),
      {QString::fromLatin1(kStartUpChild), hints ? QStringLiteral("1") : QStringLiteral("0")});
  if (!child.waitForFinished(60'000) || child.exitCode() != 0) qFatal("start-up child failed");
  bool number = false;
  const qint64 nanos = child.readAllStandardOutput().trimmed().toLongLong(&number);
  if (!number) qFatal("start-up child printed no time");
  return nanos;
}

int RunStartUpChild(int argc, char** argv) {
  QApplication app(argc, argv);
  WindowMaker().ShowWindow(std::strcmp(argv[2], "1") == 0);
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  std::printf("%lld\n", static_cast<long long>(used.tv_sec) * 1'000'000'000 + used.tv_nsec);
  return 0;
}

// Start-up as a user meets it, from the program's start to its window painted. A window built
// again in a process that has everything loaded is printed too: it shows the aids' own cost
// against the window alone, with nothing of the toolkit's start to hide it.
void MeasureStartUp() {
  std::vector<Case> cases;
  Case start_up{"start_up_with_hints", kStartUpGoal, [] {}, [](int) { return StartInChild(true); },
                [](int) { return StartInChild(false); }};
  cases.push_back(std::move(start_up));
  RunInRounds(cases, 1, kStartUpRuns);

  auto maker = std::make_shared<WindowMaker>();
  Case again{"window_again_with_hints", 0,
             [maker] {
               // The first windows load fonts, styles and plug-ins that every later one finds.
               for (const bool hints : {true, false, true, false}) maker->ShowWindow(hints);
             },
             [maker](int) { return maker->ShowWindow(true); },
             [maker](int) { return maker->ShowWindow(false); }};
  cases = {};
  cases.push_back(std::move(again));
  RunInRounds(cases, 1, kStartUpRuns);
}

// The process's resident memory, in bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0;
  double resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void PrintMemory(const char* name, const ui::frmCluewright& window, double resident_before) {
  const double bytes =
      static_cast<double>(window.findChild<ui::HistoryCommands*>()->history().Bytes());
  const double budget = static_cast<double>(kHistoryBudgetBytes);
  std::printf("INFO %s_history_mb %.1f resident_growth_mb %.1f budget_mb %.0f\n", name,
              bytes / (1 << 20), (ResidentBytes() - resident_before) / (1 << 20),
              budget / (1 << 20));
  std::printf("RATIO %s_history_vs_budget %.3f goal <= 1.00\n", name, bytes / budget);
  std::fflush(stdout);
}

// The history's memory after long work: 10,000 keystrokes in a 32 KB clue (words typed at
// random places, guesses among them), and 100 Loads, each of another 4 MiB clue.
void MeasureHistoryMemory() {
  QTemporaryDir folder;
  forms::DesktopMessageBox message_box;
  helpviewer::HelpViewer help_viewer{{}, message_box};
  platform::Registry registry{[] { return false; }};
  platform::ProcessLauncher launcher;
  solver::LexiconOnDemand words{"/nonexistent/lexicon.bin"};
  solver::SolverOnDemand solver{words};
  const std::string save = folder.filePath(QStringLiteral("Cluewright.sav")).toStdString();
  ui::Services services{{},
                        {save, ""},
                        message_box,
                        help_viewer,
                        registry,
                        launcher,
                        solver,
                        true,
                        picture::DefaultPictureReader(),
                        folder.filePath(QStringLiteral("state")).toStdString()};
  {
    const double before = ResidentBytes();
    ui::frmCluewright window(services);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("window not shown");
    auto* clue = window.findChild<QPlainTextEdit*>("txtClue");
    clue->setPlainText(Sentences(kClueLimit, true));
    std::mt19937 random(25);
    for (int key = 0; key < 10'000; ++key) {
      if (key % 5 == 4) {
        auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtLetter%1").arg(random() % 26));
        QTest::keyClick(box, static_cast<char>('a' + random() % 26));
        continue;
      }
      if (key % 8 == 0) {
        QTextCursor cursor = clue->textCursor();
        cursor.setPosition(static_cast<int>(random() % static_cast<unsigned>(kClueLimit)));
        clue->setTextCursor(cursor);
      }
      QTest::keyClick(clue, key % 6 == 5 ? ' ' : static_cast<char>('a' + random() % 26));
    }
    PrintMemory("after_10000_keystrokes", window, before);
  }
  {
    const double before = ResidentBytes();
    ui::frmCluewright window(services);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("window not shown");
    constexpr int kLoadClue = 4 << 20;
    const QString clues[] = {Sentences(kLoadClue, true), OnlyLetterE(Sentences(kLoadClue, true))};
    for (int load = 0; load < 100; ++load) {
      FieldPuzzleView file;
      file.SetClueText(forms::ToU16(clues[load % 2]));
      file.SetLetterText(load % 26, u"x");
      SavePuzzle(file, {save, ""});
      window.findChild<QPushButton*>("cmdLoad")->click();
    }
    PrintMemory("after_100_loads_of_4mib", window, before);
  }
}

}  // namespace
}  // namespace cluewright

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  cluewright::standard_messages = qInstallMessageHandler(cluewright::QuietHeadless);
  if (argc == 3 && std::strcmp(argv[1], cluewright::kStartUpChild) == 0) {
    return cluewright::RunStartUpChild(argc, argv);
  }
  QApplication app(argc, argv);
  // The memory figures alone, which take a minute, for a quick look.
  if (argc == 2 && std::strcmp(argv[1], "--memory") == 0) {
    cluewright::MeasureHistoryMemory();
    return 0;
  }
  // --only NAME times the keystroke cases whose name holds NAME, alone.
  const char* only = argc == 3 && std::strcmp(argv[1], "--only") == 0 ? argv[2] : nullptr;
  if (only == nullptr) cluewright::MeasureStartUp();
  cluewright::Bench bench;
  std::vector<cluewright::Case> cases;
  for (const bool lines : {false, true}) {
    const std::string shape = lines ? "lines" : "one_line";
    const QString clue = cluewright::Sentences(cluewright::kClueLimit, lines);
    cases.push_back(bench.LetterKeystroke("letter_keystroke_" + shape, clue, 'T' - 'A'));
    cases.push_back(bench.ClueKeystroke("clue_keystroke_" + shape, clue));
    cases.push_back(bench.WorstClueEdit("worst_clue_edit_" + shape, lines));
    cases.push_back(bench.SolutionKeystroke("solution_keystroke_" + shape, clue, 'T' - 'A'));
    cases.push_back(bench.CursorMove("cursor_move_" + shape, clue));
  }
  if (only != nullptr) {
    std::erase_if(
        cases, [&](const cluewright::Case& c) { return c.name.find(only) == std::string::npos; });
  }
  cluewright::RunInRounds(cases, cluewright::kRounds, cluewright::kPairsPerRound);
  if (only != nullptr) return 0;
  cluewright::MeasureHistoryMemory();
  return 0;
}
