#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "puzzle_view.h"

namespace cluewright::ui {

// How often each letter occurs in the clue, one small number under each letter box. One widget
// paints all 26, so the window starts and every clue keystroke repaints no slower than needed.
class LetterCountRow : public QWidget {
  Q_OBJECT

 public:
  // left_edges[i] and box_width place letter i's number under its box, in the row's coordinates.
  LetterCountRow(const std::array<int, kLetterCount>& left_edges, int box_width,
                 QWidget* parent = nullptr);

  void SetCounts(const std::array<std::int64_t, kLetterCount>& counts);
  // What is shown under letter i: nothing for a letter not in the clue.
  QString Shown(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect Under(int index) const;

  std::array<int, kLetterCount> left_edges_;
  int box_width_;
  std::array<std::int64_t, kLetterCount> counts_{};
};

}  // namespace cluewright::ui
