#include "letter_counts.h"

#include <QPainter>

namespace cluewright::ui {
namespace {

// Wider numbers do not fit under a box; the box's description still gives the count.
constexpr std::int64_t kLargestShownCount = 99;

}  // namespace

LetterCountRow::LetterCountRow(const std::array<int, kLetterCount>& left_edges, int box_width,
                               QWidget* parent)
    : QWidget(parent), left_edges_(left_edges), box_width_(box_width) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(QStringLiteral("Letter counts"));
}

void LetterCountRow::SetCounts(const std::array<std::int64_t, kLetterCount>& counts) {
  if (counts == counts_) return;
  counts_ = counts;
  update();
}

QString LetterCountRow::Shown(int index) const {
  const std::int64_t count = counts_.at(index);
  if (count == 0) return {};
  if (count > kLargestShownCount) return QStringLiteral("%1+").arg(kLargestShownCount);
  return QString::number(count);
}

void LetterCountRow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  for (int i = 0; i < kLetterCount; ++i) {
    if (counts_[i] == 0) continue;
    // The number may overhang its box a little on both sides; the gaps between boxes are free.
    const QRect under(left_edges_[i] - 2, 0, box_width_ + 4, height());
    painter.drawText(under, Qt::AlignHCenter | Qt::AlignTop, Shown(i));
  }
}

}  // namespace cluewright::ui
