#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "history_commands.h"
#include "input.h"
#include "puzzle_view.h"
#include "solve_runner.h"
#include "solver.h"
#include "solver_on_demand.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace cluewright::forms {
class MessageBox;
}

namespace cluewright::ui {

class LetterBox;
class PickList;

// The window's controls the hint commands read and write.
struct HintControls {
  QWidget* window;
  PuzzleView& view;
  QPlainTextEdit* clue;
  QPlainTextEdit* solution;
  const std::array<LetterBox*, kLetterCount>& boxes;
  QLabel* status;
  StepRunner step;  // showing the solution once at the end
};

// Help short of solving by hand: reveal a letter, check the guesses, words like a clue word, show
// the answer, each a step the puzzle's history can undo. Every command
// reads the puzzle on the GUI thread, solves on a worker and applies the result only to the
// puzzle it was asked about.
class HintMenu : public QObject {
  Q_OBJECT

 public:
  HintMenu(const HintControls& controls, solver::SolverOnDemand& solver,
           forms::MessageBox& message_box, QObject* parent = nullptr);

  // Puts the commands into the menu, each on its key, with this help context number.
  void Fill(QMenu* menu, int help_context);

  // To be told of every change of the clue or a letter box.
  void PuzzleChanged();
  bool Solving() const { return runner_.Running(); }

  void Reveal();
  void Check();
  void WordsLikeThis();
  void ShowAnswer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What a command is asked about, read from the controls.
  struct Puzzle {
    std::u16string clue;
    std::vector<solver::Hint> guesses;  // letters of the clue holding one letter a to z
  };
  Puzzle Read() const;
  // False, with a word in the status line, when the clue holds nothing to solve.
  bool Solvable(const Puzzle& puzzle);
  void Say(const QString& text);
  // The enabled letter box the focus is in, or -1.
  int FocusedLetter() const;

  void ApplyReveal(const solver::Hint& letter, const Puzzle& puzzle);
  void ApplyCheck(const std::vector<solver::Hint>& wrong, std::size_t guessed);
  void OfferWords(const std::u16string& word, const std::vector<std::string>& words);
  void PutWord(const std::u16string& cipher, const std::string& plain);
  void OfferAnswers(const solver::Result& result);
  void PutAnswer(const solver::Answer& answer, bool certain);
  PickList* List(QPointer<PickList>& list, const char* name, const QString& title);
  // Where in the clue the user points: the clue's cursor, or the solution's when it was clicked
  // last, taken back to the clue character it renders.
  int CluePosition() const;

  HintControls controls_;
  forms::MessageBox& message_box_;
  solver::SolverOnDemand& solver_;
  std::uint64_t version_ = 0;
  SolveRunner runner_;
  QPointer<PickList> words_list_;
  QPointer<PickList> answers_list_;
  const QObject* last_text_box_ = nullptr;
  // What the open lists offer.
  std::u16string offered_word_;
  std::vector<std::string> offered_words_;
  solver::Result offered_answers_;
};

}  // namespace cluewright::ui
