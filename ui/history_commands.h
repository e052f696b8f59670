#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "puzzle_history.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;

namespace cluewright::ui {

// Runs writes as one named step of the puzzle's history: what the commands are handed.
using StepRunner = std::function<void(const QString& name, const std::function<void()>& writes)>;

// Edit > Undo and Redo over the puzzle's one history, the same keys wherever the focus is. Each
// item names the step it would take back or put back ("Undo Reveal G"); the status line says what
// was done.
class HistoryCommands : public QObject {
  Q_OBJECT

 public:
  using Batch = std::function<void(const std::function<void()>&)>;

  // batch runs writes to many boxes, showing the solution once at the end.
  HistoryCommands(PuzzleView& view, Batch batch, QLabel* status, QObject* parent = nullptr);

  // Takes the puzzle on screen as the start and listens to the model from now on.
  void Start(PuzzleModel& model);
  void Fill(QMenu* menu);
  // Runs writes as one step of the history, showing the solution once.
  void RunStep(const QString& name, const std::function<void()>& writes);
  StepRunner Runner();
  void Undo();
  void Redo();

  PuzzleHistory& history() { return history_; }
  const PuzzleHistory& history() const { return history_; }
  // Whether this key press is Undo or Redo, which no text box may take for its own.
  static bool IsHistoryKey(const QKeyEvent& event);

 private:
  void Update();

  PuzzleHistory history_;
  Batch batch_;
  QLabel* status_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
};

}  // namespace cluewright::ui
