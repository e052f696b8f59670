#pragma once

#include <QObject>
#include <functional>

class QPlainTextEdit;

namespace cluewright::ui {

// Two boxes whose lines match, the clue and its solution, scrolled together line for line:
// whichever the user scrolls, the other follows.
class TwinScroll : public QObject {
  Q_OBJECT

 public:
  TwinScroll(QPlainTextEdit* leader, QPlainTextEdit* follower, QObject* parent = nullptr);

  // Runs changes that scroll the follower on their own (a new text, its cursor put back), then
  // takes it back to the leader's line.
  void Hold(const std::function<void()>& changes);

 signals:
  // Which boxes' text moved: the one scrolled to the other's line, and the other when it scrolled
  // itself. A new rendering set back in place moves the follower alone.
  void Scrolled(bool leader, bool follower);

 private:
  void Follow(QPlainTextEdit* from, QPlainTextEdit* to, bool moved);

  QPlainTextEdit* leader_;
  QPlainTextEdit* follower_;
  bool following_ = false;
};

}  // namespace cluewright::ui
