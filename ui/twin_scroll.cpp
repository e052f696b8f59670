#include "twin_scroll.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace cluewright::ui {

TwinScroll::TwinScroll(QPlainTextEdit* leader, QPlainTextEdit* follower, QObject* parent)
    : QObject(parent), leader_(leader), follower_(follower) {
  connect(leader_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { Follow(leader_, follower_); });
  connect(follower_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { Follow(follower_, leader_); });
  // A box scrolling to its cursor moves its scroll bar without a word; it repaints, though.
  connect(leader_, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
    if (dy != 0) Follow(leader_, follower_);
  });
  connect(follower_, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
    if (dy != 0) Follow(follower_, leader_);
  });
  // A longer text first gives the follower the lines to scroll to.
  connect(follower_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { Follow(leader_, follower_); });
}

void TwinScroll::Follow(QPlainTextEdit* from, QPlainTextEdit* to) {
  if (following_) return;
  following_ = true;
  to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
  following_ = false;
  emit Scrolled();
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
  Follow(leader_, follower_);
}

}  // namespace cluewright::ui
