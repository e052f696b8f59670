#include "letter_counts.h"

#include <QPaintEvent>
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

// A clue keystroke changes one or two counts; repainting only their numbers keeps the keystroke
// as cheap as the window without counts.
void LetterCountRow::SetCounts(const std::array<std::int64_t, kLetterCount>& counts) {
  for (int i = 0; i < kLetterCount; ++i) {
    if (counts[i] == counts_[i]) continue;
    const QString before = Shown(i);
    counts_[i] = counts[i];
    if (Shown(i) != before) update(Under(i));
  }
}

// The number may overhang its box a little on both sides; the gaps between boxes are free.
QRect LetterCountRow::Under(int index) const {
  return QRect(left_edges_[index] - 2, 0, box_width_ + 4, height());
}

QString LetterCountRow::Shown(int index) const {
  const std::int64_t count = counts_.at(index);
  if (count == 0) return {};
  if (count > kLargestShownCount) return QStringLiteral("%1+").arg(kLargestShownCount);
  return QString::number(count);
}

void LetterCountRow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  for (int i = 0; i < kLetterCount; ++i) {
    const QRect under = Under(i);
    if (counts_[i] == 0 || !event->rect().intersects(under)) continue;
    painter.drawText(under, Qt::AlignHCenter | Qt::AlignTop, Shown(i));
  }
}

}  // namespace cluewright::ui
