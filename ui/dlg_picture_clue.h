#pragma once

#include <QDialog>
#include <QImage>
#include <optional>

#include "clue_reading.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QTextEdit;

namespace cluewright::ui {

// What was read off a picture, for the user to check before it becomes the clue: the picture
// with its lines outlined, the text with doubtful letters marked, editable, and the hint offered
// as the guess it gives. A click on a line in the picture takes it into the clue or leaves it
// out, and the text is made again from the lines taken. Opened while the picture is still being
// read; it shows the reading, or why there is none, once it comes.
class dlgPictureClue : public QDialog {
  Q_OBJECT

 public:
  explicit dlgPictureClue(QWidget* parent);

  // The preview may be null: then no picture is shown.
  void ShowReading(const picture::ClueReading& reading, const QImage& preview = {});
  // Takes line i of the reading into the clue, or leaves it out.
  void TurnLine(int line);
  void ShowFailure(const QString& message);

  // The clue as the user left it, and the hint when they kept it.
  QString ClueText() const;
  std::optional<picture::PictureHint> AcceptedHint() const;

  // How a doubtful letter is marked.
  static QColor DoubtColor();

 private:
  void ShowText();
  void ShowStatus();

  QLabel* lblStatus = nullptr;
  class PicturePageView* picPage = nullptr;
  QWidget* zoom_ = nullptr;
  QTextEdit* txtRead = nullptr;
  QCheckBox* chkHint = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  std::optional<picture::PictureHint> hint_;
  picture::ClueReading reading_;
};

}  // namespace cluewright::ui
