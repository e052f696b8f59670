// The puzzle's history over plain fields: each edit a step, typing merged by word and pause,
// exact undo and redo through the model's reactions, groups, the offer of a kept puzzle and the
// byte budget.
#include "puzzle_history.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "field_puzzle_view.h"

namespace cluewright {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

class HistoryTest : public testing::Test {
 protected:
  HistoryTest() { view_.model().SetEditListener(&history_); }

  // Types text into the clue one character at a time at position, as keystrokes would.
  void Type(std::size_t position, const std::u16string& text) {
    for (const char16_t c : text) {
      std::u16string clue = view_.GetClueText();
      clue.insert(position++, 1, c);
      view_.SetClueText(clue);
      now_ += milliseconds(100);
    }
  }
  void Backspace(std::size_t position, int count) {
    for (int i = 0; i < count; ++i) {
      std::u16string clue = view_.GetClueText();
      clue.erase(--position, 1);
      view_.SetClueText(clue);
      now_ += milliseconds(100);
    }
  }
  void Guess(char cipher, const char16_t* text) { view_.SetLetterText(cipher - 'A', text); }
  std::u16string Letter(char cipher) const { return view_.GetLetterText(cipher - 'A'); }
  PuzzleSnapshot Now() const { return ReadPuzzle(view_); }

  FieldPuzzleView view_;
  Clock::time_point now_{};
  PuzzleHistory history_{view_, kHistoryBudgetBytes, [this] { return now_; }};
};

TEST_F(HistoryTest, UndoTakesBackOnlyTheNewestStepAndRedoPutsItBack) {
  view_.SetClueText(u"ABC DEF");
  const PuzzleSnapshot typed_clue = Now();
  Guess('A', u"t");
  const PuzzleSnapshot one_guess = Now();
  Guess('B', u"h");
  EXPECT_EQ(history_.UndoName(), "Guess B");

  ASSERT_TRUE(history_.Undo());
  EXPECT_EQ(Now(), one_guess);
  EXPECT_EQ(history_.RedoName(), "Guess B");
  ASSERT_TRUE(history_.Undo());
  EXPECT_EQ(Now(), typed_clue);
  ASSERT_TRUE(history_.Redo());
  EXPECT_EQ(Now(), one_guess);
  EXPECT_EQ(view_.title(), kTitleNotSaved);

  // A new step drops only what could have been redone.
  Guess('C', u"e");
  EXPECT_FALSE(history_.CanRedo());
  ASSERT_TRUE(history_.Undo());
  EXPECT_EQ(Now(), one_guess);
}

TEST_F(HistoryTest, TypingMergesByWordAndByPause) {
  Type(0, u"HELLO WORLD");
  EXPECT_EQ(history_.StepCount(), 2u);
  EXPECT_EQ(history_.UndoName(), "Typing");
  now_ += milliseconds(1500);
  Type(11, u"S");  // after a pause, even inside a word
  EXPECT_EQ(history_.StepCount(), 3u);

  history_.Undo();
  EXPECT_EQ(view_.GetClueText(), u"HELLO WORLD");
  history_.Undo();
  EXPECT_EQ(view_.GetClueText(), u"HELLO ");
  history_.Undo();
  EXPECT_EQ(view_.GetClueText(), u"");
  EXPECT_FALSE(history_.CanUndo());
}

// "LL" typed after "HEL" of "HELLO" reads the same wherever the new L is thought to go; it goes
// on with the typing.
TEST_F(HistoryTest, TypingIntoRepeatedLettersStaysOneStep) {
  view_.SetClueText(u"HELLO");
  const std::size_t steps = history_.StepCount();
  Type(3, u"LLL");
  EXPECT_EQ(history_.StepCount(), steps + 1);
  history_.Undo();
  EXPECT_EQ(view_.GetClueText(), u"HELLO");
}

TEST_F(HistoryTest, UndoingAClueEditThatEmptiedAGuessBringsItBack) {
  view_.SetClueText(u"AXB");
  Guess('X', u"w");
  Backspace(2, 1);  // the clue's only X
  EXPECT_EQ(Letter('X'), u"");
  EXPECT_FALSE(view_.letter('X' - 'A').box_enabled);
  Type(1, u"X");
  EXPECT_EQ(Letter('X'), u"");  // as the model has it: a letter back in the clue comes back empty

  history_.Undo();
  EXPECT_EQ(view_.GetClueText(), u"AB");
  history_.Undo();
  EXPECT_EQ(view_.GetClueText(), u"AXB");
  EXPECT_EQ(Letter('X'), u"w");
  EXPECT_TRUE(view_.letter('X' - 'A').box_enabled);
  EXPECT_EQ(view_.solution(), u"_w_");
}

// After a Load, a box whose letter the clue lacks may hold text; it is still there after an undo
// of the clue edit that followed.
TEST_F(HistoryTest, ABoxLeftFromALoadSurvivesUndo) {
  history_.RunStep("Load", [&] {
    view_.SetClueText(u"AB");
    Guess('Z', u"q");
  });
  Type(2, u"Z");  // Z joins the clue and keeps its text
  EXPECT_EQ(Letter('Z'), u"q");
  const PuzzleSnapshot with_z = Now();
  history_.Undo();
  EXPECT_EQ(view_.GetClueText(), u"AB");
  EXPECT_EQ(Letter('Z'), u"q");
  history_.Redo();
  EXPECT_EQ(Now(), with_z);
}

TEST_F(HistoryTest, AStepRunsWholeAndNestedStepsJoinIt) {
  view_.SetClueText(u"ABC");
  Guess('A', u"x");
  const PuzzleSnapshot before = Now();
  history_.RunStep("Clear", [&] {
    view_.model().ClearPuzzle();
    history_.RunStep("Inner", [&] { Guess('B', u"y"); });
  });
  EXPECT_EQ(history_.UndoName(), "Clear");
  history_.Undo();
  EXPECT_EQ(Now(), before);

  // A step that changes nothing is none.
  const std::size_t steps = history_.StepCount();
  history_.RunStep("Nothing", [] {});
  EXPECT_EQ(history_.StepCount(), steps);
}

TEST_F(HistoryTest, AKeptPuzzleIsOfferedBelowEverythingDoneSince) {
  PuzzleSnapshot kept;
  kept.clue = u"XYZ";
  kept.letters['X' - 'A'] = u"a";
  Type(0, u"AB");
  Guess('A', u"t");
  ASSERT_TRUE(history_.OfferAtStart("Fresh Start", kept));
  history_.Undo();
  history_.Undo();
  EXPECT_EQ(history_.UndoName(), "Fresh Start");
  history_.Undo();
  EXPECT_EQ(Now(), kept);
  EXPECT_FALSE(history_.CanUndo());
  history_.Redo();
  EXPECT_EQ(Now(), PuzzleSnapshot{});
}

TEST_F(HistoryTest, TheBudgetDropsTheOldestStepsButNeverTheNewest) {
  FieldPuzzleView view;
  PuzzleHistory small(view, 4096);
  view.model().SetEditListener(&small);
  for (int i = 0; i < 200; ++i) view.SetLetterText(0, i % 2 ? u"a" : u"b");
  EXPECT_LE(small.Bytes(), 4096u);
  EXPECT_LT(small.StepCount(), 200u);
  EXPECT_GT(small.StepCount(), 1u);

  const std::u16string huge(100'000, u'Q');
  view.SetClueText(huge);
  EXPECT_EQ(small.StepCount(), 1u);
  ASSERT_TRUE(small.Undo());
  EXPECT_EQ(view.GetClueText(), u"");
  EXPECT_FALSE(small.OfferAtStart("Fresh Start", PuzzleSnapshot{u"A", {}}));
}

// Random journeys of typing, deleting, pasting, guessing and commands: every undo gives back
// exactly the puzzle of that moment, and every redo the one after it.
TEST_F(HistoryTest, EveryUndoAndRedoGivesBackThePuzzleOfItsMoment) {
  std::mt19937 random(20261219);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int journey = 0; journey < 20; ++journey) {
    FieldPuzzleView view;
    Clock::time_point now{};
    PuzzleHistory history(view, kHistoryBudgetBytes, [&] { return now; });
    view.model().SetEditListener(&history);
    std::vector<PuzzleSnapshot> moments{ReadPuzzle(view)};
    for (int edit = 0; edit < 60; ++edit) {
      std::u16string clue = view.GetClueText();
      const std::size_t at =
          clue.empty() ? 0 : static_cast<std::size_t>(pick(int(clue.size()) + 1));
      now += milliseconds(pick(3) == 0 ? 2000 : 100);
      switch (pick(5)) {
        case 0:
          clue.insert(at, 1, static_cast<char16_t>(u"AABX Y"[pick(6)]));
          view.SetClueText(clue);
          break;
        case 1:
          if (!clue.empty()) clue.erase(at == 0 ? 0 : at - 1, 1);
          view.SetClueText(clue);
          break;
        case 2:
          view.ReplaceClueText(at, std::min<std::size_t>(2, clue.size() - at), u"XY Z");
          break;
        case 3:
          view.SetLetterText(pick(26),
                             std::u16string(pick(2), static_cast<char16_t>(u'a' + pick(3))));
          break;
        default:
          history.RunStep("Load", [&] {
            view.SetClueText(u"BAY");
            view.SetLetterText(pick(26), u"q");
          });
      }
      if (ReadPuzzle(view) == moments.back()) continue;
      // Typing merged into the step before replaces that step's moment.
      while (moments.size() > history.StepCount()) moments.pop_back();
      moments.push_back(ReadPuzzle(view));
    }
    ASSERT_EQ(moments.size(), history.StepCount() + 1);
    for (std::size_t i = moments.size() - 1; i-- > 0;) {
      ASSERT_TRUE(history.Undo());
      ASSERT_EQ(ReadPuzzle(view), moments[i]) << "journey " << journey << ", undo to " << i;
    }
    for (std::size_t i = 1; i < moments.size(); ++i) {
      ASSERT_TRUE(history.Redo());
      ASSERT_EQ(ReadPuzzle(view), moments[i]) << "journey " << journey << ", redo to " << i;
    }
  }
}

}  // namespace
}  // namespace cluewright
