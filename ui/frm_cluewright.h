#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "clue_text.h"
#include "html_help.h"
#include "letter_aids.h"
#include "puzzle_history.h"
#include "puzzle_model.h"
#include "puzzle_view.h"
#include "save_target.h"
#include "services.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace cluewright::ui {

class HintMenu;
class HistoryCommands;
class InPlaceTyping;
class LetterBox;
class LetterCaption;
class LetterHighlight;
class PuzzleKeeper;
class SolvedCheck;
class TwinScroll;

// The main window: the puzzle's controls, and the view PuzzleModel reads and writes.
// Constructing it runs the window's Load step without showing it.
class frmCluewright : public QMainWindow, public cluewright::PuzzleView {
  Q_OBJECT

 public:
  // The services' objects must outlive the window.
  explicit frmCluewright(const Services& services, QWidget* parent = nullptr);
  // Keeps the puzzle on screen for the next start when it is not saved.
  ~frmCluewright() override;

  // Whether a hint is still being worked out; the solver cannot be stopped halfway.
  bool Solving() const;

  std::u16string GetClueText() const override;
  void SetClueText(const std::u16string& text) override;
  void ReplaceClueText(std::size_t position, std::size_t removed,
                       const std::u16string& inserted) override;
  std::u16string GetLetterText(int index) const override;
  void SetLetterText(int index, const std::u16string& text) override;
  void SetLetterLabelEnabled(int index, bool enabled) override;
  void SetLetterBoxEnabled(int index, bool enabled) override;
  void SetLetterBoxBackColor(int index, cluewright::Color color) override;
  cluewright::Color GetWindowBackColor() const override;
  void SetSolutionText(const std::u16string& text) override;
  void SetTitle(const std::u16string& text) override;

 public slots:
  void cmdSave_Click();
  void cmdLoad_Click();
  void cmdClear_Click();
  void cmdExit_Click();
  void mnuHelpCluewright_Click();
  void mnuHelpAbout_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateTextBoxes(QWidget* client);
  void txtClue_ContentsChange(int position, int removed, int added);
  const ClueText& ReadClue() const;
  void CreateLetters(QWidget* client);
  void CreateButtons(QWidget* client);
  void CreateStatusLine();
  void CreateMenus();
  QMenu* AddMenu(const char* name, const QString& caption);
  void ChainTabOrder();
  void InstallHelpKeys();
  void InstallMenuKey();
  void RunLoadStep();
  // Runs a command's writes as one step of the history.
  void RunStep(const QString& name, const std::function<void()>& command);
  void OfferLeftPuzzle(const PuzzleSnapshot& puzzle, qint64 written_seconds);
  // Runs Save or Load; a failure is told to the user and leaves the program running.
  bool RunFileCommand(const QString& failure,
                      void (*command)(PuzzleView&, const textfile::SaveTarget&));

  void RunBatch(const std::function<void()>& writes);

  void txtClue_Change();
  void txtLetter_Change(int index);
  bool HandleAltKey(QKeyEvent* event);
  bool HandleLetterKey(QObject* watched, QKeyEvent* event);
  // Marks the letter at the cursor of the box that had the focus last, where it shows. A
  // keystroke asks several times (new rendering, both cursors, the scroll); the marks are placed
  // once, when the event loop next turns.
  void UpdateHighlight();
  void ShowHighlight();
  void CheckSolved(int index);
  void Say(const QString& text);

  const Services services_;
  HtmlHelp help_{services_.help_viewer, *this};
  cluewright::PuzzleModel model_{*this};
  // The puzzle file, set by the Load step from the save target the program was given.
  textfile::SaveTarget mstrSaveFile;

  QPlainTextEdit* txtClue = nullptr;
  QPlainTextEdit* txtSolution = nullptr;
  std::array<LetterCaption*, cluewright::kLetterCount> lblLetter{};
  std::array<LetterBox*, cluewright::kLetterCount> txtLetter{};
  std::array<QPushButton*, 4> buttons_{};
  QLabel* lblStatus = nullptr;
  HintMenu* hints_ = nullptr;
  HistoryCommands* history_ = nullptr;
  PuzzleKeeper* keeper_ = nullptr;
  LetterAids aids_{lblLetter, txtLetter};
  std::unique_ptr<LetterHighlight> highlight_;
  InPlaceTyping* in_place_ = nullptr;
  TwinScroll* twin_ = nullptr;
  SolvedCheck* solved_ = nullptr;
  // The clue, the solution or a letter box: the one whose letter is highlighted.
  const QObject* highlight_source_ = nullptr;

  // Letters whose access key a menu title shares.
  std::array<bool, cluewright::kLetterCount> menu_letter_{};

  // The clue as the model sees it; read whole only when an edit cannot be followed.
  mutable ClueText clue_;
  mutable bool clue_read_ = false;
  int changes_running_ = 0;  // change reports under way, nested ones included
  // While a command writes many boxes, the solution it would show after each write.
  bool batch_ = false;
  bool highlight_due_ = false;
  std::optional<std::u16string> batch_solution_;
  bool centred_ = false;
};

}  // namespace cluewright::ui
