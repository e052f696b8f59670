#pragma once

#include <QObject>
#include <functional>

class QAbstractScrollArea;

namespace cluewright::ui {

// Two boxes whose lines match, the clue and its solution, scrolled together line for line:
// whichever the user scrolls, the other follows.
class TwinScroll : public QObject {
  Q_OBJECT

 public:
  TwinScroll(QAbstractScrollArea* leader, QAbstractScrollArea* follower, QObject* parent = nullptr);

  // Runs changes that scroll the follower on their own (a new text, its cursor put back), then
  // takes it back to the leader's line.
  void Hold(const std::function<void()>& changes);

 signals:
  void Scrolled();

 private:
  void Follow(QAbstractScrollArea* from, QAbstractScrollArea* to);

  QAbstractScrollArea* leader_;
  QAbstractScrollArea* follower_;
  bool following_ = false;
};

}  // namespace cluewright::ui
