#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <stop_token>

#include "history_commands.h"
#include "picture_reader.h"
#include "puzzle_view.h"

class QMenu;
class QWidget;

namespace cluewright::ui {

class dlgPictureClue;

// The clue from a picture in the window: File > Open Picture... and Ctrl+V with a picture on the
// clipboard. The picture is read on a worker thread (by the reader process), the dialog shows
// what was read, and only what the user accepts goes into the puzzle, through the view, so the
// window reacts as it does to typing. Moving on (a newer picture, the dialog closed, the window
// gone) stops the reading still running, and kills its reader: one reading at most runs.
class PictureClue : public QObject {
  Q_OBJECT

 public:
  PictureClue(QWidget& window, PuzzleView& view, picture::PictureReader reader, StepRunner step);
  ~PictureClue() override;

  // Adds File > Open Picture... and watches every control of the window for Ctrl+V.
  void Install(QMenu& file_menu);

  void OpenPicture();
  void ReadFile(const QString& path);
  void ReadImage(const QImage& image);
  // A picture as the clipboard holds it, in PNG: handed on as it is, never decoded here, so a
  // picture as large as the reader takes is read, however much memory decoding it would need.
  void ReadPng(const QByteArray& png);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What a reading brings back: the result and the picture made small enough to show.
  struct Reading {
    picture::PictureResult result;
    QImage preview;
  };
  void Start(std::function<Reading(std::stop_token)> work);
  void Show(int generation, const Reading& reading);
  void Apply();

  QWidget& window_;
  PuzzleView& view_;
  const picture::PictureReader reader_;
  const StepRunner step_;
  int generation_ = 0;
  QPointer<dlgPictureClue> dialog_;
  std::stop_source stop_;  // of the reading running
};

}  // namespace cluewright::ui
