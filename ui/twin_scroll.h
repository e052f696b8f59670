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
  void Scrolled();

 private:
  void Follow(QPlainTextEdit* from, QPlainTextEdit* to, bool moved);

  QPlainTextEdit* leader_;
  QPlainTextEdit* follower_;
  bool following_ = false;
};

}  // namespace cluewright::ui
