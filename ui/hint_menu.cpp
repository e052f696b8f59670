/*
 * Turns the solver menu's commands into background jobs and puts what they find into the letter
 * boxes, the status line or a pick list. A command reads clue and guesses from the view, turns
 * away a clue with nothing to solve, and starts a job on runner_; the job hands back a closure
 * that touches the controls. PuzzleChanged raises version_, which runner_ reads through a
 * callback, so it has to be called for each change to the puzzle. When there is a choice to make,
 * the offered words or answers stay in members until a row is picked, and PutWord or PutAnswer
 * then writes the letters as one history step.
 */
#include "hint_menu.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <span>

#include "answer_choices.h"
#include "letter_box.h"
#include "letters.h"
#include "message_box.h"
#include "nudges.h"
#include "pick_list.h"
#include "qt_text.h"
#include "word_pattern.h"

namespace cluewright::ui {
namespace {

constexpr char kHelpContextProperty[] = "HelpContextID";
// Enough words to choose from without scrolling far; the most common come first.
constexpr std::size_t kWordsShown = 50;
// The best few answers offered when the solver is unsure.
constexpr int kAnswersOffered = 5;
// An answer is shown whole, wrapped, up to this many characters (a page of the list).
constexpr qsizetype kAnswerShown = 2000;

// Only 1 takes the singular: 1 gives "1 word", while 0 and 3 give "0 words" and "3 words".
QString Plural(std::size_t n, const QString& one, const QString& many) {
  return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// The cipher word (letters, apostrophes between them) at or just before a clue position.
std::u16string WordAt(const std::u16string& clue, std::size_t position) {
  // The bounds check comes first, so this may be asked about clue.size() itself; the forward loop
  // below relies on that to stop at the end of the text.
  const auto in_word = [&](std::size_t i) {
    if (i >= clue.size()) return false;
    return CipherLetter(clue[i]) >= 0 || IsApostropheInWord(clue, i);
  };
  position = std::min(position, clue.size());
  // A cursor right behind a word still means that word: in "ABC DE", position 3 is the space, so
  // the search steps back to 2 and finds "ABC". Position 0 has nothing before it, and subtracting
  // from it would wrap around.
  if (!in_word(position)) {
    if (position == 0 || !in_word(position - 1)) return {};
    --position;
  }
  std::size_t begin = position;
  std::size_t end = position;
  while (begin > 0 && in_word(begin - 1)) --begin;
  while (in_word(end)) ++end;
  return clue.substr(begin, end - begin);
}

QAction* AddCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                    int help_context) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(key);
  // The key works whichever control in the window has the focus.
  item->setShortcutContext(Qt::WindowShortcut);
  item->setProperty(kHelpContextProperty, help_context);
  return item;
}

}  // namespace

// The controls are copied, but the copy holds pointers and references, so the widgets, the view
// and the array of boxes must outlive this object, as must the solver and the message box.
HintMenu::HintMenu(const HintControls& controls, solver::SolverOnDemand& solver,
                   forms::MessageBox& message_box, QObject* parent)
    : QObject(parent),
      controls_(controls),
      message_box_(message_box),
      solver_(solver),
      runner_(
          solver, [this] { return version_; }, this) {
  connect(&runner_, &SolveRunner::Working, this, [this] { Say(QStringLiteral("Working\u2026")); });
  connect(&runner_, &SolveRunner::Failed, this, &HintMenu::Say);
  // Clears only the "Working" text, so a result or failure message that has already replaced it
  // stays. The literal must match the one set on Working above.
  connect(&runner_, &SolveRunner::Settled, this, [this] {
    if (controls_.status->text() == QStringLiteral("Working\u2026")) Say({});
  });
  // Watching both text boxes lets CluePosition know later which of the two cursors the user placed
  // last.
  controls_.clue->installEventFilter(this);
  controls_.solution->installEventFilter(this);
}

void HintMenu::Fill(QMenu* menu, int help_context) {
  // The keys are function keys, which no box edits with.
  connect(AddCommand(menu, "mnuSolveReveal", QStringLiteral("&Reveal a letter"), Qt::Key_F5,
                     help_context),
          &QAction::triggered, this, &HintMenu::Reveal);
  connect(AddCommand(menu, "mnuSolveCheck", QStringLiteral("&Check my letters"), Qt::Key_F6,
                     help_context),
          &QAction::triggered, this, &HintMenu::Check);
  connect(AddCommand(menu, "mnuSolveWords", QStringLiteral("&Words like this"), Qt::Key_F7,
                     help_context),
          &QAction::triggered, this, &HintMenu::WordsLikeThis);
  connect(AddCommand(menu, "mnuSolveAnswer", QStringLiteral("Show the &answer"), Qt::Key_F8,
                     help_context),
          &QAction::triggered, this, &HintMenu::ShowAnswer);
}

void HintMenu::PuzzleChanged() {
  // Raised before anything else, so that from here on a running job's question counts as being
  // about an older puzzle.
  ++version_;
  // A message describes the puzzle as it was, so it goes with the change; while the runner is busy
  // the text stays, as it may be the progress note.
  if (!controls_.status->text().isEmpty() && !runner_.Busy()) controls_.status->clear();
  // Their choices were made for the puzzle as it was.
  for (PickList* list : {words_list_.data(), answers_list_.data()}) {
    if (list != nullptr && list->isVisible()) list->reject();
  }
}

// The result -1 equals no cipher index, so Reveal can compare it with hints without a special
// case.
int HintMenu::FocusedLetter() const {
  const QWidget* focus = QApplication::focusWidget();
  for (int i = 0; i < kLetterCount; ++i) {
    if (controls_.boxes[i] == focus && focus->isEnabled()) return i;
  }
  return -1;
}

bool HintMenu::eventFilter(QObject* watched, QEvent* event) {
  // Only notes the focus and lets the event pass. Moving on to a letter box or a menu leaves the
  // note as it is, so the last text box still counts when a command is chosen.
  if (event->type() == QEvent::FocusIn) last_text_box_ = watched;
  return QObject::eventFilter(watched, event);
}

void HintMenu::Say(const QString& text) { controls_.status->setText(text); }

HintMenu::Puzzle HintMenu::Read() const {
  PuzzleSnapshot now = ReadPuzzle(controls_.view);
  // Must come before the return, which moves the clue out of the snapshot.
  std::vector<Hint> guesses = GuessesOf(now);
  return {std::move(now.clue), std::move(guesses)};
}

bool HintMenu::Solvable(const Puzzle& puzzle) {
  if (puzzle.clue.empty()) {
    Say(QStringLiteral("Type a clue first."));
    return false;
  }
  if (ClueLetters(puzzle.clue) == 0) {
    Say(QStringLiteral("The clue has no letters to solve."));
    return false;
  }
  return true;
}

// The letter of the focused box when the solver is sure of it, else the surest letter.
void HintMenu::Reveal() {
  Puzzle puzzle = Read();
  if (!Solvable(puzzle)) return;
  // Read before the job starts, because widgets may only be touched on the GUI thread.
  const int wanted = FocusedLetter();
  runner_.Start([this, puzzle = std::move(puzzle), wanted](const solver::Lexicon&) {
    const solver::Options none;
    // The guesses are not passed here, so a wrong one cannot sway the solver; they matter only
    // when choosing which letter to reveal.
    const solver::Beliefs beliefs = solver::WeighLetters(solver_.Get(), puzzle.clue, none);
    if (beliefs.result.answers.empty()) {
      return SolveRunner::Apply([this] { Say(QStringLiteral("No answer fits this clue.")); });
    }
    // Asks for up to kLetterCount letters rather than one, so that the focused box's letter can be
    // found even when it is not the surest.
    const std::vector<Hint> reveal =
        solver::LettersToReveal(beliefs, none, puzzle.guesses, kLetterCount);
    if (!reveal.empty()) {
      const auto focused = std::find_if(reveal.begin(), reveal.end(),
                                        [&](const Hint& h) { return h.cipher == wanted; });
      const Hint chosen = focused != reveal.end() ? *focused : reveal.front();
      return SolveRunner::Apply([this, chosen, puzzle] { ApplyReveal(chosen, puzzle); });
    }
    // Nothing to reveal can mean two things. If each believed pair of cipher and plain letter is
    // among the guesses, the user is done; otherwise the solver is not sure enough.
    const bool all_right =
        std::all_of(beliefs.letters.begin(), beliefs.letters.end(), [&](const auto& b) {
          return std::find(puzzle.guesses.begin(), puzzle.guesses.end(), Hint{b.cipher, b.plain}) !=
                 puzzle.guesses.end();
        });
    return SolveRunner::Apply([this, all_right] {
      Say(all_right ? QStringLiteral("Every letter is right already.")
                    : QStringLiteral("No letter is sure enough to reveal yet."));
    });
  });
}

// A box holding the revealed plain letter as the guess of another cipher letter is wrong, as no
// two cipher letters stand for one plain letter; it is marked at once so that no clash is left.
void HintMenu::ApplyReveal(const Hint& letter, const Puzzle& puzzle) {
  const QChar cipher(u'A' + letter.cipher);
  controls_.step(QStringLiteral("Reveal %1").arg(cipher),
                 [&] { PutLetters(controls_.view, std::span(&letter, 1)); });
  LetterBox* box = controls_.boxes[letter.cipher];
  box->SetMark(LetterMark::kRevealed, true);
  box->setFocus(Qt::OtherFocusReason);
  QStringList clashing;
  // Example: X is revealed as e while the user's guess for Q is also e. Q is marked and the
  // message ends "The guess under Q is wrong: e is the letter under X." The revealed letter's own
  // box is skipped, since it has just been written.
  for (const Hint& guess : puzzle.guesses) {
    if (guess.plain != letter.plain || guess.cipher == letter.cipher) continue;
    controls_.boxes[guess.cipher]->SetMark(LetterMark::kWrong, true);
    clashing << QString(QChar(u'A' + guess.cipher));
  }
  QString said = QStringLiteral("Revealed the letter under %1.").arg(cipher);
  if (!clashing.isEmpty()) {
    said += QStringLiteral(" The %1 under %2 %3 wrong: %4 is the letter under %5.")
                .arg(clashing.size() == 1 ? QStringLiteral("guess") : QStringLiteral("guesses"),
                     clashing.join(QStringLiteral(" and ")),
                     clashing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                     QString(QChar(u'a' + letter.plain)), QString(cipher));
  }
  Say(said);
}

void HintMenu::Check() {
  Puzzle puzzle = Read();
  if (!Solvable(puzzle)) return;
  if (puzzle.guesses.empty()) {
    Say(QStringLiteral("There are no guesses to check yet."));
    return;
  }
  runner_.Start([this, puzzle = std::move(puzzle)](const solver::Lexicon&) {
    const solver::CheckOutcome outcome =
        solver::CheckGuesses(solver_.Get(), puzzle.clue, solver::Options{}, puzzle.guesses);
    // Without certainty no box is marked, as a right guess could otherwise be shown as wrong.
    if (!outcome.certain) {
      return SolveRunner::Apply([this] {
        Say(QStringLiteral("Cannot tell yet: the solver is not certain of the answer."));
      });
    }
    // The wrong guesses and the count are copied into the closure, because the job's locals are
    // gone by the time it runs.
    return SolveRunner::Apply(
        [this, wrong = outcome.wrong, n = puzzle.guesses.size()] { ApplyCheck(wrong, n); });
  });
}

// Check turns away an empty list of guesses, so guessed is at least 1 and the message cannot read
// "All 0 guesses".
void HintMenu::ApplyCheck(const std::vector<Hint>& wrong, std::size_t guessed) {
  for (const Hint& g : wrong) controls_.boxes[g.cipher]->SetMark(LetterMark::kWrong, true);
  if (wrong.empty()) {
    Say(guessed == 1 ? QStringLiteral("Your guess is right.")
                     : QStringLiteral("All %1 guesses are right.").arg(guessed));
  } else {
    // The noun follows the total and the verb the number wrong: "1 of 5 guesses is wrong", "2 of 5
    // guesses are wrong".
    Say(QStringLiteral("%1 of %2 %3 wrong.")
            .arg(wrong.size())
            .arg(Plural(guessed, QStringLiteral("guess"), QStringLiteral("guesses")))
            .arg(wrong.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")));
  }
}

int HintMenu::CluePosition() const {
  if (last_text_box_ != controls_.solution) return controls_.clue->textCursor().position();
  // Each clue character renders as its letter box's text, "_" or itself.
  const std::u16string clue = controls_.view.GetClueText();
  const int target = controls_.solution->textCursor().position();
  int rendered = 0;
  // Adds up rendered widths until they pass the cursor. Example: clue "AB" with "th" in A's box
  // and B's empty renders as "th_"; for cursor 2, A brings the sum to 2, which is not past it, and
  // B brings it to 3, so the result is 1. A cursor at the end gives clue.size(), which WordAt
  // accepts.
  for (std::size_t i = 0; i < clue.size(); ++i) {
    const int letter = CipherLetter(clue[i]);
    std::size_t width = 1;
    if (letter >= 0) width = std::max<std::size_t>(1, controls_.view.GetLetterText(letter).size());
    rendered += static_cast<int>(width);
    if (rendered > target) return static_cast<int>(i);
  }
  return static_cast<int>(clue.size());
}

void HintMenu::WordsLikeThis() {
  Puzzle puzzle = Read();
  if (!Solvable(puzzle)) return;
  std::u16string word = WordAt(puzzle.clue, static_cast<std::size_t>(CluePosition()));
  // An empty result from CheckPatternWord means the word can be searched for.
  if (word.empty() || !solver::CheckPatternWord(word).empty()) {
    Say(QStringLiteral("Put the cursor in a word of the clue first."));
    return;
  }
  // The guesses narrow the list as known letters do; of two guesses of one plain letter, the
  // first counts.
  const std::vector<Hint> known = WithGuesses({}, puzzle.guesses);
  // The search sits in the inner closure's capture, so it runs within the job; only OfferWords is
  // left for the GUI thread.
  runner_.Start([this, word, known](const solver::Lexicon& lexicon) {
    return SolveRunner::Apply(
        [this, word, words = solver::WordsOfPattern(lexicon, word, known, false, kWordsShown)] {
          OfferWords(word, words);
        });
  });
}

void HintMenu::OfferWords(const std::u16string& word, const std::vector<std::string>& words) {
  const QString shown = forms::ToQString(word).toUpper();
  if (words.empty()) {
    Say(QStringLiteral("No dictionary word with the pattern of %1 fits your guesses.").arg(shown));
    return;
  }
  // The list reports just a row number, so the word and its choices are kept here, in the order of
  // the rows, until one is picked.
  offered_word_ = word;
  offered_words_ = words;
  QStringList choices;
  for (const std::string& w : words) choices << QString::fromStdString(w);
  PickList* list = List(words_list_, "dlgWords", QStringLiteral("Words like this"));
  list->Fill(QStringLiteral("Words that fit %1, most common first. Press Enter to put one into "
                            "the letter boxes.")
                 .arg(shown),
             choices);
  Say(QStringLiteral("%1 fit %2.")
          .arg(Plural(words.size(), QStringLiteral("word"), QStringLiteral("words")), shown));
}

void HintMenu::PutWord(const std::u16string& cipher, const std::string& plain) {
  std::vector<Hint> letters;
  // Pairs the two words position by position, up to the end of the shorter. Example: "AB'C" with
  // "he's" gives A=h {0, 7}, B=e {1, 4} and C=s {2, 18}; the apostrophe is passed over.
  for (std::size_t i = 0; i < cipher.size() && i < plain.size(); ++i) {
    const int c = CipherLetter(cipher[i]);
    if (c >= 0 && plain[i] >= 'a' && plain[i] <= 'z') letters.push_back({c, plain[i] - 'a'});
  }
  controls_.step(QStringLiteral("Word %1").arg(QString::fromStdString(plain)),
                 [&] { PutLetters(controls_.view, letters); });
  Say(QStringLiteral("Put \"%1\" into the letter boxes.").arg(QString::fromStdString(plain)));
}

void HintMenu::ShowAnswer() {
  Puzzle puzzle = Read();
  if (!Solvable(puzzle)) return;
  // Only the clue goes to the solver, so the answer does not depend on what the user has guessed.
  runner_.Start([this, clue = std::move(puzzle.clue)](const solver::Lexicon&) {
    solver::Options options;
    options.top = kAnswersOffered;
    return SolveRunner::Apply(
        [this, result = solver_.Get().Solve(clue, options)] { OfferAnswers(result); });
  });
}

void HintMenu::OfferAnswers(const solver::Result& result) {
  if (result.answers.empty()) {
    Say(QStringLiteral("No answer fits this clue."));
    return;
  }
  // A lone answer leaves nothing to pick, so it is put in directly even when uncertain; the flag
  // passed on makes the message say so.
  if (result.certain || result.answers.size() == 1) {
    PutAnswer(result.answers[0], result.certain);
    return;
  }
  offered_answers_ = result;
  QStringList choices;
  // One choice for each answer, in the same order, so that a picked row is also the index into
  // offered_answers_. Shortening affects only the text shown; the letters come from the answer's
  // key.
  for (const solver::Answer& a : result.answers) {
    QString text = forms::ToQString(a.text).simplified();
    if (text.size() > kAnswerShown) text = text.left(kAnswerShown) + QStringLiteral("\u2026");
    choices << text;
  }
  PickList* list = List(answers_list_, "dlgAnswers", QStringLiteral("Show the answer"));
  list->Fill(QStringLiteral("The solver is not sure. These are its best answers, the likeliest "
                            "first; the words where they differ are underlined. Press Enter to "
                            "fill the letter boxes with one."),
             choices, MarkDifferingWords(choices));
  Say(QStringLiteral("The solver is not sure: pick one of its best answers."));
}

void HintMenu::PutAnswer(const solver::Answer& answer, bool certain) {
  const solver::Key& key = answer.key;
  std::vector<Hint> letters;
  int replaced = 0;
  // A negative key entry means the answer gives no plain letter for that cipher letter, so its box
  // is left alone. Only boxes that already hold text count as replaced; filling empty ones needs
  // no question.
  for (int c = 0; c < kLetterCount; ++c) {
    if (key[c] < 0) continue;
    letters.push_back({c, key[c]});
    const std::u16string guess = controls_.view.GetLetterText(c);
    if (!guess.empty() && LetterToPut(guess, key[c])) ++replaced;
  }
  // Asked before anything is written, so declining leaves the boxes as they were.
  if (replaced > 0 &&
      !message_box_.Ask(controls_.window,
                        QStringLiteral("Showing the answer replaces %1 that you typed. Show it?")
                            .arg(Plural(static_cast<std::size_t>(replaced), QStringLiteral("guess"),
                                        QStringLiteral("guesses"))))) {
    Say(QStringLiteral("The answer was not shown."));
    return;
  }
  // All letters go in as one step, so a single undo brings back the earlier guesses.
  controls_.step(QStringLiteral("Show the Answer"), [&] { PutLetters(controls_.view, letters); });
  QString said =
      certain ? QStringLiteral("This is the answer; the solver is certain of it.")
              : QStringLiteral("This is one of the solver's best answers; it is not certain.");
  // A clue without word breaks: the words it reads as, which the boxes cannot show.
  if (!answer.words.empty())
    said += QStringLiteral(" It reads: %1").arg(forms::ToQString(answer.words));
  Say(said);
}

// Creates the list on first use and shows the same one again afterwards. The QPointer turns null
// if the list is destroyed, and the next call then builds a new one.
PickList* HintMenu::List(QPointer<PickList>& list, const char* name, const QString& title) {
  if (list == nullptr) {
    list = new PickList(QString::fromLatin1(name), title, controls_.window);
    // Tells the two lists apart by address, so callers must pass the member itself and not a copy.
    const bool words = &list == &words_list_;
    // Connected once, at creation; connecting on each call would make one pick run the handler
    // several times.
    connect(list, &PickList::Picked, this, [this, words](int row) {
      if (words) {
        PutWord(offered_word_, offered_words_.at(static_cast<std::size_t>(row)));
      } else {
        const solver::Answer& answer = offered_answers_.answers.at(static_cast<std::size_t>(row));
        // Never certain here, since OfferAnswers puts a certain answer in without showing the
        // list.
        PutAnswer(answer, false);
      }
    });
  }
  list->show();
  list->raise();
  list->activateWindow();
  return list;
}

}  // namespace cluewright::ui
