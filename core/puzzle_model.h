#pragma once

#include <cstdint>
#include <string>

#include "puzzle_view.h"

namespace cluewright {

inline constexpr char16_t kTitlePlain[] = u"Cluewright";
inline constexpr char16_t kTitleNotSaved[] = u"Cluewright (not saved)";
inline constexpr char16_t kTitleSaved[] = u"Cluewright (saved)";

// Told of every edit once, when the outermost change report ends: what a nested reaction does
// is part of the edit that set it off. An edit of the letters alone leaves the clue as it was.
class PuzzleEditListener {
 public:
  virtual ~PuzzleEditListener() = default;
  virtual void PuzzleEdited(bool clue_changed) = 0;
};

// How an edit flows: the view reports a change (ClueChanged / LetterChanged); the model reads
// the view afresh and, for the clue, recomputes which letters are available. Emptying an
// unavailable box is itself a change the view reports, so a clue edit nests one LetterChanged
// inside UpdateLetterBoxes per guess it drops. Only the outermost report renders the solution,
// once, as it ends: what a nested render would show is replaced before anyone sees it. Besides
// that depth the model keeps nothing between calls, which is what makes the nesting safe.
// A clue edit renders in the same pass that finds the clue's letters: the guesses it drops are
// of letters the clue lacks, so dropping them cannot change what it renders.
class PuzzleModel {
 public:
  explicit PuzzleModel(PuzzleView& view) : view_(view) {}

  // One listener at most; null tells no one.
  void SetEditListener(PuzzleEditListener* listener) { listener_ = listener; }

  void ClueChanged();
  void LetterChanged(int index);
  void ClearPuzzle();
  void RenderSolution();
  std::u16string TranslateChar(char16_t c) const;
  void UpdateLetterBoxes();

 private:
  struct Rendering {
    std::u16string solution;
    std::uint32_t letters = 0;  // bit i: letter i occurs in the clue
  };

  // Runs one change report; the outermost shows the solution when it ends.
  template <typename Reaction, typename Show>
  void Report(Reaction reaction, Show show);
  Rendering Render() const;
  void UpdateLetterBoxes(std::uint32_t letters);

  PuzzleView& view_;
  PuzzleEditListener* listener_ = nullptr;
  int change_depth_ = 0;
  bool clue_changed_ = false;  // in the report under way
};

}  // namespace cluewright
