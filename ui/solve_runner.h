#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace cluewright::solver {
class Lexicon;
class SolverOnDemand;
}  // namespace cluewright::solver

namespace cluewright::ui {

// Runs the solver off the GUI thread. Each request carries the puzzle's version when it was made;
// its result reaches the window only while the puzzle is still at that version and no newer
// request was made, so a stale answer is never applied to a changed puzzle. The word data is
// opened by the first request, on the worker.
class SolveRunner : public QObject {
  Q_OBJECT

 public:
  // Runs on the GUI thread, with what the worker found.
  using Apply = std::function<void()>;
  using Job = std::function<Apply(const solver::Lexicon&)>;

  SolveRunner(solver::SolverOnDemand& solver, std::function<std::uint64_t()> puzzle_version,
              QObject* parent = nullptr);
  // Waits for work already running: the solver cannot be stopped halfway.
  ~SolveRunner() override;

  void Start(Job job);
  bool Busy() const { return pending_ != 0; }
  // Whether any solve still runs, one whose answer is no longer awaited included.
  bool Running() const { return pool_.activeThreadCount() > 0; }

  // How long a request runs before the window says it is working.
  static constexpr int kMomentMs = 300;

 signals:
  void Working();
  // The request failed (the word data cannot be read, or memory ran out); the text says why.
  void Failed(const QString& reason);
  // The latest request has ended: applied, failed or dropped as stale.
  void Settled();

 private:
  struct Outcome {
    Apply apply;
    QString failure;
  };
  void Finish(std::uint64_t request, std::uint64_t version, const Outcome& outcome);

  solver::SolverOnDemand& solver_;
  std::function<std::uint64_t()> puzzle_version_;
  QThreadPool pool_;
  QTimer moment_;
  std::uint64_t latest_ = 0;
  std::uint64_t pending_ = 0;          // the request still awaited, 0 when none
  std::uint64_t pending_version_ = 0;  // the puzzle's version it was asked for
};

}  // namespace cluewright::ui
