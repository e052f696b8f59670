#include "twin_scroll.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace cluewright::ui {

TwinScroll::TwinScroll(QPlainTextEdit* leader, QPlainTextEdit* follower, QObject* parent)
    : QObject(parent), leader_(leader), follower_(follower) {
  connect(leader_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { Follow(leader_, follower_, true); });
  connect(follower_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { Follow(follower_, leader_, true); });
  // A box scrolling to its cursor moves its scroll bar without a word; it repaints, though.
  connect(leader_, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
    if (dy != 0) Follow(leader_, follower_, true);
  });
  connect(follower_, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
    if (dy != 0) Follow(follower_, leader_, true);
  });
  // A longer text first gives the follower the lines to scroll to.
  connect(follower_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { Follow(leader_, follower_, false); });
}

// `moved`: the first box scrolled itself, so its text moved even when the other's need not.
void TwinScroll::Follow(QPlainTextEdit* from, QPlainTextEdit* to, bool moved) {
  if (following_) return;
  QScrollBar* bar = to->verticalScrollBar();
  const int line = from->verticalScrollBar()->value();
  if (bar->value() == line && !moved) return;
  following_ = true;
  bar->setValue(line);
  following_ = false;
  emit Scrolled(from == leader_ ? moved : true, from == follower_ ? moved : true);
}

void TwinScroll::Hold(const std::function<void()>& changes) {
  const bool was = following_;
  following_ = true;
  try {
    changes();
  } catch (...) {
    following_ = was;
    throw;
  }
  following_ = was;
  Follow(leader_, follower_, false);
}

}  // namespace cluewright::ui
