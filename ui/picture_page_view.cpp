/*
 * Draws a picture with the line boxes read from it as one graphics scene, and turns a press on a
 * box into a signal. Show rebuilds the scene, then has Mark style the outlines and FitWhole set
 * the zoom. Outline i stands for line i of the reading, so Mark must be given the lines in the
 * order Show had them.
 */
#include "picture_page_view.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPen>

#include "dlg_picture_clue.h"

namespace cluewright::ui {
namespace {

constexpr double kZoomStep = 1.25;

}  // namespace

PicturePageView::PicturePageView(QWidget* parent) : QGraphicsView(parent) {
  setObjectName(QStringLiteral("picPage"));
  setScene(new QGraphicsScene(this));
  setDragMode(QGraphicsView::ScrollHandDrag);
  setRenderHint(QPainter::SmoothPixmapTransform);
  setToolTip(QStringLiteral("Click a line to take it into the clue or leave it out"));
}

void PicturePageView::Show(const QImage& preview, const picture::ClueReading& reading) {
  // Clearing the scene deletes its items, so both lists are emptied before Mark could delete the
  // old marks a second time.
  scene()->clear();
  outlines_.clear();
  marks_.clear();
  page_ = scene()->addPixmap(QPixmap::fromImage(preview));
  // A preview 500 wide of a reading 2000 wide gives 0.25, so a box edge at 400 is drawn at 100.
  scale_ = reading.width > 0 ? static_cast<double>(preview.width()) / reading.width : 1;
  for (const auto& line : reading.lines) {
    outlines_.push_back(scene()->addRect(LineRect(line.box)));
    outlines_.back()->setZValue(1);
  }
  scene()->setSceneRect(page_->boundingRect());
  Mark(reading);
  FitWhole();
}

QRectF PicturePageView::LineRect(const picture::LineBox& box) const {
  return QRectF(box.left * scale_, box.top * scale_, (box.right - box.left) * scale_,
                (box.bottom - box.top) * scale_)
      .adjusted(-2, -2, 2, 2);
}

void PicturePageView::Mark(const picture::ClueReading& reading) {
  for (QGraphicsItem* mark : marks_) delete mark;
  marks_.clear();
  for (std::size_t i = 0; i < outlines_.size() && i < reading.lines.size(); ++i) {
    const auto& line = reading.lines[i];
    QPen pen(line.taken ? QColor(0, 90, 200) : QColor(128, 128, 128), 2);
    // A cosmetic pen stays 2 pixels wide at any zoom.
    pen.setCosmetic(true);
    if (!line.taken) pen.setStyle(Qt::DashLine);
    outlines_[i]->setPen(pen);
    outlines_[i]->setBrush(line.taken ? QBrush(Qt::NoBrush) : QBrush(QColor(128, 128, 128, 70)));
    const QRectF rect = LineRect(line.box);
    // Each unit of text gets an equal share of the box: 20 units in a width of 100 give 5 each, so
    // unit 3 is underlined from 15 to 20. Empty text must not divide by zero.
    const double step = line.text.empty() ? 0 : rect.width() / line.text.size();
    for (std::size_t k = 0; k < line.doubtful.size(); ++k) {
      if (!line.doubtful[k]) continue;
      auto* mark = scene()->addRect(rect.left() + k * step, rect.bottom() - 3, step, 3,
                                    QPen(Qt::NoPen), dlgPictureClue::DoubtColor());
      mark->setZValue(2);
      marks_.push_back(mark);
    }
  }
}

void PicturePageView::ZoomIn() {
  fitted_ = false;
  scale(kZoomStep, kZoomStep);
}

void PicturePageView::ZoomOut() {
  fitted_ = false;
  scale(1 / kZoomStep, 1 / kZoomStep);
}

void PicturePageView::FitWhole() {
  fitted_ = true;
  if (page_) fitInView(page_, Qt::KeepAspectRatio);
}

QPoint PicturePageView::LineCentre(std::size_t i) const {
  if (i >= outlines_.size()) return {};
  return mapFromScene(outlines_[i]->rect().center());
}

void PicturePageView::mousePressEvent(QMouseEvent* event) {
  const QPointF at = mapToScene(event->position().toPoint());
  // Where boxes overlap, the earliest line wins. A press on a line stops here, so it starts no
  // hand drag.
  for (std::size_t i = 0; i < outlines_.size(); ++i) {
    if (outlines_[i]->rect().contains(at)) {
      emit lineClicked(static_cast<int>(i));
      return;
    }
  }
  QGraphicsView::mousePressEvent(event);
}

void PicturePageView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  // Zooming by hand clears the flag, so a resize then keeps the user's scale.
  if (fitted_) FitWhole();
}

}  // namespace cluewright::ui
