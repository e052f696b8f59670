#pragma once

#include <QDialog>
#include <optional>

#include "clue_reading.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QTextEdit;

namespace cluewright::ui {

// What was read off a picture, for the user to check before it becomes the clue: the text with
// doubtful letters marked, editable, and the hint offered as the guess it gives. Opened while
// the picture is still being read; it shows the reading, or why there is none, once it comes.
class dlgPictureClue : public QDialog {
  Q_OBJECT

 public:
  explicit dlgPictureClue(QWidget* parent);

  void ShowReading(const picture::ClueReading& reading);
  void ShowFailure(const QString& message);

  // The clue as the user left it, and the hint when they kept it.
  QString ClueText() const;
  std::optional<picture::PictureHint> AcceptedHint() const;

  // How a doubtful letter is marked.
  static QColor DoubtColor();

 private:
  QLabel* lblStatus = nullptr;
  QTextEdit* txtRead = nullptr;
  QCheckBox* chkHint = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  std::optional<picture::PictureHint> hint_;
};

}  // namespace cluewright::ui
