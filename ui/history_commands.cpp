/*
 * Puts undo and redo on two menu items and runs named steps against one puzzle history. New steps,
 * undos and redos all do their writes through the batch callback given at construction. The
 * history reports back through a change callback, which refreshes the items' text and enabled
 * state. Start makes the history the model's edit listener.
 */
#include "history_commands.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

namespace cluewright::ui {
namespace {

// Shared by the menu items and IsHistoryKey, so a key that triggers Redo is also one that text
// boxes give up.
const QKeySequence kRedoKeys[] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                  QKeySequence(Qt::CTRL | Qt::Key_Y)};

// The item starts with no text; Update supplies it.
QAction* AddCommand(QMenu* menu, const char* name, const QList<QKeySequence>& keys) {
  QAction* item = menu->addAction(QString());
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcuts(keys);
  item->setShortcutContext(Qt::WindowShortcut);
  return item;
}

}  // namespace

HistoryCommands::HistoryCommands(PuzzleView& view, Batch batch, QLabel* status, QObject* parent)
    : QObject(parent), history_(view), batch_(std::move(batch)), status_(status) {
  history_.OnChange([this] { Update(); });
}

void HistoryCommands::Start(PuzzleModel& model) {
  // The history restarts before it listens, so the first edit reported is measured from the puzzle
  // on screen.
  history_.Restart();
  model.SetEditListener(&history_);
}

void HistoryCommands::Fill(QMenu* menu) {
  undo_ = AddCommand(menu, "mnuEditUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
  redo_ = AddCommand(menu, "mnuEditRedo", {std::begin(kRedoKeys), std::end(kRedoKeys)});
  connect(undo_, &QAction::triggered, this, &HistoryCommands::Undo);
  connect(redo_, &QAction::triggered, this, &HistoryCommands::Redo);
  Update();
}

void HistoryCommands::RunStep(const QString& name, const std::function<void()>& writes) {
  // The batch runs inside the step, so what it does on finishing still falls within that step. The
  // lambda captures by reference and is valid only during this call.
  history_.RunStep(name.toStdString(), [&] { batch_(writes); });
}

StepRunner HistoryCommands::Runner() {
  // The returned function holds this object's pointer, so it must not be called after the object
  // is gone.
  return
      [this](const QString& name, const std::function<void()>& writes) { RunStep(name, writes); };
}

void HistoryCommands::Undo() {
  // Read before undoing, because afterwards the history would name a different step.
  const QString name = QString::fromStdString(history_.UndoName());
  bool done = false;
  batch_([&] { done = history_.Undo(); });
  status_->setText(done ? QStringLiteral("Undone: %1.").arg(name)
                        : QStringLiteral("There is nothing to undo."));
}

void HistoryCommands::Redo() {
  const QString name = QString::fromStdString(history_.RedoName());
  bool done = false;
  batch_([&] { done = history_.Redo(); });
  status_->setText(done ? QStringLiteral("Redone: %1.").arg(name)
                        : QStringLiteral("There is nothing to redo."));
}

bool HistoryCommands::IsHistoryKey(const QKeyEvent& event) {
  // Every key typed asks; looking up the platform's bindings is for Ctrl with Z or Y only.
  if (!event.modifiers().testFlag(Qt::ControlModifier) ||
      (event.key() != Qt::Key_Z && event.key() != Qt::Key_Y)) {
    return false;
  }
  if (event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo)) return true;
  // The platform's redo binding need not cover both menu keys, so compare with the menu's own
  // list. Modifiers must match exactly: Ctrl+Alt+Y is not a history key.
  const QKeySequence pressed(event.keyCombination());
  return std::any_of(std::begin(kRedoKeys), std::end(kRedoKeys),
                     [&](const QKeySequence& key) { return key == pressed; });
}

// Every edit comes here, so an item whose text stays the same costs nothing.
void HistoryCommands::Update() {
  // The history can change before Fill has made the items. Fill sets both pointers before it calls
  // here, so testing one is enough.
  if (undo_ == nullptr) return;
  const bool can_undo = history_.CanUndo();
  const bool can_redo = history_.CanRedo();
  undo_->setEnabled(can_undo);
  redo_->setEnabled(can_redo);
  undo_->setText(can_undo
                     ? QStringLiteral("&Undo %1").arg(QString::fromStdString(history_.UndoName()))
                     : QStringLiteral("&Undo"));
  redo_->setText(can_redo
                     ? QStringLiteral("&Redo %1").arg(QString::fromStdString(history_.RedoName()))
                     : QStringLiteral("&Redo"));
}

}  // namespace cluewright::ui
