// Typing into the main window against the toolkit's own cost, measured in the same run: the
// same keystroke into a bare box of the same kind holding the same text, plus one setPlainText
// of the new solution into a bare solution box, and for the worst clue edit the letter row's own
// changes made to bare controls. Both sides are timed until their windows have painted, so Qt's
// layout is included. Each ratio is the median of many pairs timed back to back in alternating
// order, so a drift of the machine hits both sides of a pair alike. Start-up is the window built
// and shown with its aids to solving against the same window built without them. Runs headless.

#include <time.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frm_cluewright.h"
#include "help_viewer.h"
#include "launcher.h"
#include "lexicon_file.h"
#include "message_box.h"
#include "qt_text.h"
#include "registry.h"

namespace cluewright {
namespace {

constexpr int kLetters = 26;
constexpr int kClueLimit = 32766;
constexpr int kRuns = 151;
constexpr double kGoal = 1.15;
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

// Runs alternate between the two sides, and which goes first alternates too, so drifts of the
// machine and whatever one side leaves warm for the next hit both; a pair disturbed on one side is
// one outlier among many ratios.
void PrintPairedRatio(const std::string& name, int runs, double goal,
                      const std::function<qint64(int)>& measured,
                      const std::function<qint64(int)>& floor) {
  std::vector<qint64> measured_ns, floor_ns;
  std::vector<double> ratios;
  for (int run = 0; run < runs; ++run) {
    if (run % 2 == 0) {
      measured_ns.push_back(measured(run));
      floor_ns.push_back(floor(run));
    } else {
      floor_ns.push_back(floor(run));
      measured_ns.push_back(measured(run));
    }
    ratios.push_back(static_cast<double>(measured_ns.back()) /
                     static_cast<double>(floor_ns.back()));
  }
  std::vector<double> sorted = ratios;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%-28s window %9.1f us  floor %9.1f us  ratios p25 %.3f p75 %.3f\n", name.c_str(),
              Median(measured_ns) / 1000, Median(floor_ns) / 1000, sorted[sorted.size() / 4],
              sorted[sorted.size() * 3 / 4]);
  std::printf("RATIO %s %.3f goal <= %.2f\n", name.c_str(), Median(ratios), goal);
  std::fflush(stdout);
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
    window_->SetClueText(ui::ToU16(clue));
    for (int i = 0; i < kLetters; ++i) window_->SetLetterText(i, GuessFor(i));
    Settle();
  }

  QString Solution() const { return solution_->toPlainText(); }

  // A guess typed over the selected guess of the box of letter index.
  void LetterKeystroke(const char* name, int index) {
    auto* box = window_->findChild<QLineEdit*>(QStringLiteral("txtLetter%1").arg(index));
    bare_box_->setFont(box->font());
    bare_box_->setFixedSize(box->size());
    bare_box_->setMaxLength(1);
    const char keys[] = {'p', 'q'};
    QString solution_after[2];
    for (int k : {1, 0}) {
      box->selectAll();
      QTest::keyClick(box, keys[k]);
      solution_after[k] = Solution();
    }
    bare_clue_->setPlainText(clue_->toPlainText());
    Compare(
        name,
        [&](int run) {
          return TimeOnce(
              box, [&] { box->selectAll(); }, [&] { QTest::keyClick(box, keys[run % 2]); });
        },
        [&](int run) {
          return TimeOnce(
              bare_box_,
              [&] {
                bare_box_->setText(QString(QChar(keys[(run + 1) % 2])));
                bare_box_->selectAll();
              },
              [&] {
                QTest::keyClick(bare_box_, keys[run % 2]);
                bare_solution_->setPlainText(solution_after[run % 2]);
              });
        });
  }

  // The clue's last character typed over, by letters that occur elsewhere in it.
  void ClueKeystroke(const char* name) {
    const char keys[] = {'x', 'y'};
    QString solution_after[2];
    for (int k : {1, 0}) {
      SelectLast(*clue_);
      QTest::keyClick(clue_, keys[k]);
      solution_after[k] = Solution();
    }
    bare_clue_->setPlainText(clue_->toPlainText());
    Compare(
        name,
        [&](int run) {
          return TimeOnce(
              clue_, [&] { SelectLast(*clue_); }, [&] { QTest::keyClick(clue_, keys[run % 2]); });
        },
        [&](int run) {
          return TimeOnce(
              bare_clue_, [&] { SelectLast(*bare_clue_); },
              [&] {
                QTest::keyClick(bare_clue_, keys[run % 2]);
                bare_solution_->setPlainText(solution_after[run % 2]);
              });
        });
  }

  // One keystroke over the only occurrences of 25 letters: 25 guesses emptied, each a nested
  // change with its own render.
  void WorstClueEdit(const char* name, bool lines) {
    const QString others = QStringLiteral("ABCDFGHIJKLMNOPQRSTUVWXYZ");
    const QString clue = OnlyLetterE(Sentences(kClueLimit - others.size(), lines)) + others;
    const int from = clue.size() - others.size();
    SetPuzzle(clue);
    SelectRange(*clue_, from, clue.size());
    QTest::keyClick(clue_, 'e');
    const QString solution_after = Solution();
    const auto window = [&](int) {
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
    const auto floor = [&](int) {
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
            bare_solution_->setPlainText(solution_after);
          });
    };
    Compare(name, window, floor);
  }

  // Every letter but E available with its guess, or every letter but E emptied and disabled.
  void SetBareLetters(bool available) {
    for (int i = 0; i < kLetters; ++i) {
      if (i == 'E' - 'A') continue;
      bare_letters_[i]->setText(available ? ui::ToQString(GuessFor(i)) : QString());
      bare_labels_[i]->setEnabled(available);
      bare_letters_[i]->setEnabled(available);
      QPalette palette = bare_letters_[i]->palette();
      palette.setColor(QPalette::Base,
                       bare_.palette().color(available ? QPalette::Base : QPalette::Button));
      bare_letters_[i]->setPalette(palette);
    }
  }

 private:
  static void SelectLast(QPlainTextEdit& box) {
    const int end = box.document()->characterCount() - 1;
    SelectRange(box, end - 1, end);
  }

  void Compare(const std::string& name, const std::function<qint64(int)>& window,
               const std::function<qint64(int)>& floor) {
    PrintPairedRatio(name, kRuns, kGoal, window, floor);
  }

  forms::DesktopMessageBox message_box_;
  helpviewer::HelpViewer help_viewer_{{}, message_box_};
  platform::Registry registry_{[] { return false; }};
  platform::ProcessLauncher launcher_;
  solver::LexiconOnDemand words_{"/nonexistent/lexicon.bin"};  // typing never opens it
  ui::Services services_{
      {},    {"/nonexistent/Cluewright.sav", ""}, message_box_, help_viewer_, registry_, launcher_,
      words_};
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

// From nothing to the main window shown and painted, with or without its aids to solving.
class StartUp {
 public:
  void Measure() {
    // The first windows load fonts, styles and plug-ins that every later one finds ready.
    for (const bool hints : {true, false, true, false}) ShowWindow(hints);
    PrintPairedRatio(
        "start_up_with_hints", kStartUpRuns, kStartUpGoal, [this](int) { return ShowWindow(true); },
        [this](int) { return ShowWindow(false); });
  }

 private:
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

  forms::DesktopMessageBox message_box_;
  helpviewer::HelpViewer help_viewer_{{}, message_box_};
  platform::Registry registry_{[] { return false; }};
  platform::ProcessLauncher launcher_;
  // Keystrokes and start-up never solve, so the word data is never opened.
  solver::LexiconOnDemand words_{"/nonexistent/lexicon.bin"};
  ui::Services services_{
      {},    {"/nonexistent/Cluewright.sav", ""}, message_box_, help_viewer_, registry_, launcher_,
      words_};
};

}  // namespace
}  // namespace cluewright

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  cluewright::StartUp().Measure();
  cluewright::Bench bench;
  for (const bool lines : {false, true}) {
    const std::string shape = lines ? "lines" : "one_line";
    bench.SetPuzzle(cluewright::Sentences(cluewright::kClueLimit, lines));
    bench.LetterKeystroke(("letter_keystroke_" + shape).c_str(), 'T' - 'A');
    bench.ClueKeystroke(("clue_keystroke_" + shape).c_str());
    bench.WorstClueEdit(("worst_clue_edit_" + shape).c_str(), lines);
  }
  return 0;
}
