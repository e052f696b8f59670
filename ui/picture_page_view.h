#pragma once

#include <QGraphicsView>
#include <QImage>
#include <vector>

#include "clue_reading.h"

class QGraphicsPixmapItem;
class QGraphicsRectItem;

namespace cluewright::ui {

// The picture a clue was read from, beside the text read: each line outlined, the taken ones
// solid, the left-out ones dashed and greyed, and doubtful letters underlined where they stand
// in their line (by their place in the line's text: the reader gives no box per letter).
// Shown whole at first; Zoom In and Out from there. A click on a line asks to turn it over.
class PicturePageView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit PicturePageView(QWidget* parent);

  // A preview of the picture (any size) and the reading, whose boxes are in its own pixels.
  void Show(const QImage& preview, const picture::ClueReading& reading);
  // The outlines again after lines were taken in or left out.
  void Mark(const picture::ClueReading& reading);

  void ZoomIn();
  void ZoomOut();
  void FitWhole();
  bool fitted() const { return fitted_; }
  // Where line i stands in the view's viewport, for a click.
  QPoint LineCentre(std::size_t i) const;

 signals:
  void lineClicked(int line);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRectF LineRect(const picture::LineBox& box) const;

  QGraphicsPixmapItem* page_ = nullptr;
  std::vector<QGraphicsRectItem*> outlines_;
  std::vector<QGraphicsItem*> marks_;
  double scale_ = 1;  // from the reading's pixels to the preview's
  bool fitted_ = true;
};

}  // namespace cluewright::ui
