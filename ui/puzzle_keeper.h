#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "puzzle_history.h"

namespace cluewright::ui {

// Keeps the puzzle on screen in a recovery copy while it is not saved, so that Exit, a closed
// window or a crash loses at most the last moment of work, and finds the copy an earlier run
// left. The copy is written off the keystroke path: a moment after the first change not yet kept,
// on a thread of its own, so steady typing is kept every moment rather than only after it stops.
// Writes and removals run one at a time, in the order asked.
class PuzzleKeeper : public QObject {
  Q_OBJECT

 public:
  // An empty folder keeps nothing.
  PuzzleKeeper(PuzzleView& view, std::string folder, QObject* parent = nullptr);
  ~PuzzleKeeper() override;

  // Told of every title the model sets: a puzzle not saved is kept, any other has no copy.
  void TitleSet(const std::u16string& title);
  // Looks for the newest copy a program no longer running left; Found brings it. Once this
  // window has kept a copy of its own, which is then the newest, the copies left are removed.
  void LookForLeftCopy();
  // Keeps what is not kept yet, now, and waits for every write: the window is going.
  void Flush();

  // How long after a change the copy is written.
  static constexpr int kMomentMs = 500;

 signals:
  void Found(const cluewright::PuzzleSnapshot& puzzle, qint64 written_seconds);
  // Once per run for writes: the state folder is full or cannot be written.
  void Trouble(const QString& message);

 private:
  void Keep();
  void Submit(std::function<void()> task);

  PuzzleView& view_;
  const std::string folder_;
  const std::string path_;
  QTimer moment_;
  QThreadPool worker_;
  bool may_exist_ = false;
  bool told_write_trouble_ = false;
  // Touched by the worker only, and by Flush once the worker is done.
  std::shared_ptr<std::vector<std::string>> left_copies_ =
      std::make_shared<std::vector<std::string>>();
};

}  // namespace cluewright::ui
