// Reveal a letter, Check my letters and Show the answer, from the key press to the window showing
// the result, over a file of quips, through the real main window headless. Each quip is typed in
// with its given hint as a guess (and, for Check, one wrong guess besides). The baseline, timed
// in the same run and interleaved with the window, is the solver's own call for the same command,
// so what the window adds to it shows apart from the solver's speed.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frm_cluewright.h"
#include "help_viewer.h"
#include "launcher.h"
#include "lexicon_file.h"
#include "message_box.h"
#include "nudges.h"
#include "quip_file.h"
#include "registry.h"
#include "solve_runner.h"
#include "solver.h"
#include "solver_on_demand.h"

namespace cluewright {
namespace {

using solver::Hint;

constexpr double kMedianGoalMs = 50;
constexpr double kP95GoalMs = 300;

// Answers every question with Yes, as a user who asked for the answer would.
class YesBox final : public forms::MessageBox {
 public:
  void Show(QWidget*, const QString&, const QString&, Icon) override {}
  bool Ask(QWidget*, const QString&) override { return true; }
};

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[at];
}

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// Processor time of every thread of the program: the GUI thread's and the worker's share of a
// command, which follow one another, so on a machine with nothing else to do the wait for the
// result is this long. Other programs' load stretches the wall clock, not this.
double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Took {
  double wall_ms;
  double cpu_ms;
};

struct Command {
  const char* name;
  Qt::Key key;
  bool wrong_guess;  // the puzzle holds a wrong guess too
  // The solver's own work for the command, for the baseline.
  std::function<void(const solver::Solver&, const std::u16string&, const std::vector<Hint>&)> solve;
};

struct Samples {
  std::vector<double> window_ms;
  std::vector<double> window_cpu_ms;
  std::vector<double> solver_ms;
  std::vector<double> solver_cpu_ms;
};

class Bench {
 public:
  explicit Bench(const std::string& lexicon) : words_(lexicon) {
    window_ = std::make_unique<ui::frmCluewright>(services_);
    runner_ = window_->findChild<ui::SolveRunner*>();
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) qFatal("window not shown");
  }

  // The quip with its guesses, as a user would have it before pressing the key; the focus in
  // the clue.
  void SetPuzzle(const solver::BenchQuip& quip, const std::vector<Hint>& guesses) {
    window_->SetClueText(quip.clue);
    for (int i = 0; i < kLetterCount; ++i) window_->SetLetterText(i, {});
    for (const Hint& g : guesses) {
      window_->SetLetterText(g.cipher, std::u16string(1, static_cast<char16_t>(u'a' + g.plain)));
    }
    window_->activateWindow();
    window_->findChild<QWidget*>(QStringLiteral("txtClue"))->setFocus();
    QCoreApplication::processEvents();
  }

  // From the key to the result painted.
  Took Press(Qt::Key key) {
    QEventLoop wait;
    const auto connection =
        QObject::connect(runner_, &ui::SolveRunner::Settled, &wait, &QEventLoop::quit);
    const double cpu = CpuMs();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(QApplication::focusWidget(), key);
    if (runner_->Busy()) wait.exec();
    QCoreApplication::processEvents();
    const Took took{Ms(timer), CpuMs() - cpu};
    QObject::disconnect(connection);
    return took;
  }

  const solver::Lexicon& Lexicon() { return words_.Get(); }

 private:
  YesBox message_box_;
  helpviewer::HelpViewer help_viewer_{{}, message_box_};
  platform::Registry registry_{[] { return false; }};
  platform::ProcessLauncher launcher_;
  solver::LexiconOnDemand words_;
  solver::SolverOnDemand solver_{words_};
  ui::Services services_{
      {},     {"/nonexistent/Cluewright.sav", ""}, message_box_, help_viewer_, registry_, launcher_,
      solver_};
  std::unique_ptr<ui::frmCluewright> window_;
  ui::SolveRunner* runner_ = nullptr;
};

// A guess that is wrong for the first cipher letter of the clue the hints leave open.
std::vector<Hint> WithWrongGuess(const solver::BenchQuip& quip) {
  std::vector<Hint> guesses = quip.hints;
  const std::uint32_t letters = ClueLetters(quip.clue);
  for (std::size_t i = 0; i < quip.cipher.size() && i < quip.plain.size(); ++i) {
    const int c = quip.cipher[i] - 'A';
    const int p = quip.plain[i] - 'A';
    if (c < 0 || c >= 26 || p < 0 || p >= 26 || !(letters >> c & 1)) continue;
    if (std::any_of(guesses.begin(), guesses.end(), [&](const Hint& h) { return h.cipher == c; })) {
      continue;
    }
    guesses.push_back({c, (p + 1) % 26 == c ? (p + 2) % 26 : (p + 1) % 26});
    break;
  }
  return guesses;
}

}  // namespace
}  // namespace cluewright

int main(int argc, char** argv) {
  using namespace cluewright;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The headless platform says for every list of answers that it cannot raise windows.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtWarningMsg || !text.startsWith(QStringLiteral("This plugin does not support"))) {
      std::fprintf(stderr, "%s\n", qPrintable(text));
    }
  });
  QApplication app(argc, argv);
  std::string quips_path = CLUEWRIGHT_QUIPS;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--quips" && i + 1 < argc) {
      quips_path = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--quips FILE]\n", argv[0]);
      return 2;
    }
  }
  std::ifstream file(quips_path);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read\n", quips_path.c_str());
    return 3;
  }
  const std::vector<solver::BenchQuip> quips = solver::ReadQuips(file);
  if (quips.empty()) {
    std::fprintf(stderr, "%s: no quips\n", quips_path.c_str());
    return 3;
  }

  Bench bench(CLUEWRIGHT_LEXICON_FILE);
  // The first command opens the word data; its cost is the user's once, told apart.
  bench.SetPuzzle(quips[0], quips[0].hints);
  std::printf("INFO first reveal, opening the word data: %.1f ms\n",
              bench.Press(Qt::Key_F5).wall_ms);

  const Command commands[] = {
      {"reveal", Qt::Key_F5, false,
       [](const solver::Solver& solver, const std::u16string& clue, const std::vector<Hint>& g) {
         const solver::Options none;
         solver::LettersToReveal(solver::WeighLetters(solver, clue, none), none, g, 1);
       }},
      {"check", Qt::Key_F6, true,
       [](const solver::Solver& solver, const std::u16string& clue, const std::vector<Hint>& g) {
         solver::CheckGuesses(solver, clue, solver::Options{}, g);
       }},
      {"show_answer", Qt::Key_F8, false,
       [](const solver::Solver& solver, const std::u16string& clue, const std::vector<Hint>&) {
         solver::Options options;
         options.top = 5;
         solver.Solve(clue, options);
       }},
  };
  Samples samples[std::size(commands)];
  // Kept for the run, as the window keeps its own.
  const solver::Solver alone(bench.Lexicon());
  for (const solver::BenchQuip& quip : quips) {
    for (std::size_t k = 0; k < std::size(commands); ++k) {
      const Command& command = commands[k];
      Samples& sampled = samples[k];
      const std::vector<Hint> guesses = command.wrong_guess ? WithWrongGuess(quip) : quip.hints;
      bench.SetPuzzle(quip, guesses);
      const Took took = bench.Press(command.key);
      sampled.window_ms.push_back(took.wall_ms);
      sampled.window_cpu_ms.push_back(took.cpu_ms);
      const double cpu = ThreadCpuMs();
      QElapsedTimer timer;
      timer.start();
      command.solve(alone, quip.clue, guesses);
      sampled.solver_ms.push_back(Ms(timer));
      sampled.solver_cpu_ms.push_back(ThreadCpuMs() - cpu);
    }
  }

  for (std::size_t k = 0; k < std::size(commands); ++k) {
    const char* name = commands[k].name;
    const Samples& c = samples[k];
    const double median = Percentile(c.window_cpu_ms, 0.5);
    const double p95 = Percentile(c.window_cpu_ms, 0.95);
    std::printf(
        "INFO %s over %zu quips, wall clock: key to window median %.1f ms, p95 %.1f ms, max "
        "%.1f ms; solver alone median %.1f ms, p95 %.1f ms\n",
        name, c.window_ms.size(), Percentile(c.window_ms, 0.5), Percentile(c.window_ms, 0.95),
        Percentile(c.window_ms, 1.0), Percentile(c.solver_ms, 0.5), Percentile(c.solver_ms, 0.95));
    std::printf(
        "INFO %s, processor time: key to window median %.1f ms, p95 %.1f ms, max %.1f ms; solver "
        "alone median %.1f ms, p95 %.1f ms\n",
        name, median, p95, Percentile(c.window_cpu_ms, 1.0), Percentile(c.solver_cpu_ms, 0.5),
        Percentile(c.solver_cpu_ms, 0.95));
    std::printf("RATIO %s_median_over_%.0fms %.3f goal <= 1\n", name, kMedianGoalMs,
                median / kMedianGoalMs);
    std::printf("RATIO %s_p95_over_%.0fms %.3f goal <= 1\n", name, kP95GoalMs, p95 / kP95GoalMs);
  }
  std::fflush(stdout);
  return 0;
}
