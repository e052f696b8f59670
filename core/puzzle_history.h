#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "puzzle_model.h"
#include "puzzle_view.h"

namespace cluewright {

// What the history may hold, its steps and its own copy of the puzzle together. Past it the
// oldest steps go; the newest always stays, so even a huge paste can be undone.
inline constexpr std::size_t kHistoryBudgetBytes = std::size_t{64} << 20;
// Typing in the clue after a longer pause than this starts a new step.
inline constexpr std::chrono::milliseconds kTypingPause{1000};

// One history of the user's steps, undone and redone one at a time. It keeps its own copy of the
// puzzle as last seen; each edit the model reports is compared with it, and only what changed is
// kept (a piece of the clue, a few letters). Undo and Redo write back through the view like any
// edit, so the model's reactions and titles follow as they do for typing.
class PuzzleHistory : public PuzzleEditListener {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Takes the view's puzzle as the start. Attach it to the model that serves the same view.
  explicit PuzzleHistory(PuzzleView& view, std::size_t budget_bytes = kHistoryBudgetBytes,
                         Clock clock = {});

  // Takes the view's puzzle as the start again, with no steps.
  void Restart();

  // An edit outside RunStep is a step of its own: typing in the clue (merged by word or pause),
  // a paste, a typed guess.
  void PuzzleEdited(bool clue_changed) override;
  // Whatever `writes` changes is one step named `name`; a step run inside another joins it. An
  // exception still records what changed before it.
  void RunStep(const std::string& name, const std::function<void()>& writes);
  // Puts a step at the bottom of the history that, undone, brings `puzzle` back: a puzzle kept
  // from an earlier run. False when the history no longer reaches back to its start.
  bool OfferAtStart(const std::string& name, const PuzzleSnapshot& puzzle);

  bool CanUndo() const { return present_ > 0; }
  bool CanRedo() const { return present_ < steps_.size(); }
  // What Undo and Redo would take back or put back; empty when there is none.
  std::string UndoName() const;
  std::string RedoName() const;
  bool Undo();
  bool Redo();

  // Called after every change of what Undo and Redo offer.
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }
  std::size_t Bytes() const;
  std::size_t StepCount() const { return steps_.size(); }

 private:
  struct ClueEdit {
    std::size_t position = 0;
    std::u16string removed;
    std::u16string inserted;
  };
  struct LetterEdit {
    int index = 0;
    std::u16string before;
    std::u16string after;
  };
  enum class Typing { kNone, kInsert, kDelete };
  struct Step {
    std::string name;
    std::optional<ClueEdit> clue;
    std::vector<LetterEdit> letters;
    Typing typing = Typing::kNone;  // kNone for a command's step, which nothing joins
    std::chrono::steady_clock::time_point last_edit{};
    std::size_t bytes = 0;  // what the step holds, as BytesOf counts it
  };

  std::optional<Step> Compare(const PuzzleSnapshot& now, bool compare_clue = true) const;
  std::optional<ClueEdit> CompareClue(const std::u16string& now) const;
  std::optional<std::size_t> TypingContinuesAt(bool inserting) const;
  std::string NameOf(const Step& step) const;
  static std::size_t BytesOf(const Step& step);
  void Push(Step step);
  bool Merge(Step& newest);
  void Trim();
  void Apply(const Step& step, bool undo);
  void Changed();

  PuzzleView& view_;
  const std::size_t budget_bytes_;
  Clock clock_;
  std::function<void()> changed_;
  PuzzleSnapshot recorded_;
  std::deque<Step> steps_;
  std::size_t present_ = 0;  // steps_[0, present_) can be undone, the rest redone
  std::size_t step_bytes_ = 0;
  bool dropped_ = false;  // the oldest steps went for the budget
  // The newest step is typing that more typing may join: nothing was undone, redone or run as
  // a command since.
  bool typing_open_ = false;
  int step_depth_ = 0;
  bool applying_ = false;
};

}  // namespace cluewright
