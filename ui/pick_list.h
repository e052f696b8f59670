#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;

namespace cluewright::ui {

// A small window listing choices whole, each wrapped to its width, the first selected: Enter or a
// double-click picks one and closes it; Escape closes it without a choice. Modeless, so the puzzle
// stays in view; the window closes it when the puzzle changes, since its choices were made for the
// puzzle as it was.
class PickList : public QDialog {
  Q_OBJECT

 public:
  // `name` is the object name; the list is `name` + "List".
  PickList(const QString& name, const QString& title, QWidget* parent);

  // marked, when given, holds each choice as rich text, shown in its place.
  void Fill(const QString& prompt, const QStringList& choices, const QStringList& marked = {});

 signals:
  void Picked(int row);

 private:
  void PickCurrent();
  void FitScreen();

  static constexpr int kWidth = 640;
  static constexpr int kHeight = 420;

  QLabel* prompt_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace cluewright::ui
