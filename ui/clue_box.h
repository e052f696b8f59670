#pragma once

#include <QPlainTextEdit>
#include <cstddef>

namespace cluewright::ui {

// The clue box, which holds at most a set number of characters, so that no paste can make a clue
// the save file, the command line and the solver refuse, or freeze the window laying it out.
// A paste, a drop or a key that would go past it is refused whole, and Refused says why.
class ClueBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  ClueBox(std::size_t max_characters, QWidget* parent = nullptr);

 signals:
  void Refused(const QString& why);

 protected:
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Whether the text would fit with `inserted` characters put in place of the selection.
  bool Fits(qsizetype inserted) const;

  const std::size_t max_characters_;
};

}  // namespace cluewright::ui
