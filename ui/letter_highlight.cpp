#include "letter_highlight.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

#include "help_colours.h"
#include "letter_box.h"
#include "letter_caption.h"
#include "lines_in_view.h"
#include "solution_places.h"
#include "text_marks.h"

namespace cluewright::ui {
namespace {

// The tint stands apart from the base by this contrast at least, about what a pale highlight
// has on white, where the palette's text keeps a readable contrast on it.
constexpr double kTintContrast = 1.3;
constexpr double kLeastShare = 0.25;
constexpr double kMostShare = 0.6;
constexpr double kShareStep = 0.05;

QColor Mix(const QColor& from, const QColor& to, double share) {
  const auto mix = [share](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                mix(from.blue(), to.blue()));
}

QColor WithAlpha(QColor colour, double share) {
  colour.setAlphaF(static_cast<float>(share));
  return colour;
}
// Marks side by side are one: a run of the letter costs one rectangle, not one per character.
void AddMark(std::vector<std::pair<int, int>>& marks, int start, int length) {
  if (!marks.empty() && marks.back().first + marks.back().second == start) {
    marks.back().second += length;
  } else {
    marks.emplace_back(start, length);
  }
}

}  // namespace

LetterHighlight::LetterHighlight(QPlainTextEdit* clue, QPlainTextEdit* solution,
                                 const std::array<LetterCaption*, kLetterCount>& labels,
                                 const std::array<LetterBox*, kLetterCount>& boxes)
    : clue_(clue),
      solution_(solution),
      labels_(labels),
      boxes_(boxes),
      clue_marks_(new TextMarks(clue)),
      solution_marks_(new TextMarks(solution)) {
  clue_marks_->setObjectName(clue->objectName() + QStringLiteral("Marks"));
  solution_marks_->setObjectName(solution->objectName() + QStringLiteral("Marks"));
}

// A share that sets a dark highlight apart from a dark base is far too strong on a light one,
// so the least share that is seen is taken, step by step, while the text laid under it too stays
// readable. A highlight too dark to be seen so on a dark base is lightened towards the text.
QColor HighlightTint(const QColor& base, const QColor& highlight, const QColor& text) {
  QColor best = WithAlpha(highlight, kLeastShare);
  double best_seen = 0;
  for (const double towards_text : {0.0, 0.25, 0.5}) {
    const QColor colour = Mix(highlight, text, towards_text);
    for (double share = kLeastShare; share <= kMostShare + 1e-9; share += kShareStep) {
      const QColor tint = Mix(base, colour, share);
      if (helpviewer::ContrastRatio(Mix(text, colour, share), tint) <
          helpviewer::kReadableContrast) {
        break;
      }
      const double seen = helpviewer::ContrastRatio(tint, base);
      if (seen >= kTintContrast) return WithAlpha(colour, share);
      if (seen > best_seen) {
        best_seen = seen;
        best = WithAlpha(colour, share);
      }
    }
  }
  return best;
}

// The contrast is worked out again only when the palette's colours change, not on every key.
QColor LetterHighlight::Tint() const {
  const QPalette& palette = clue_->palette();
  const std::array<QColor, 3> colours = {palette.color(QPalette::Base),
                                         palette.color(QPalette::Highlight),
                                         palette.color(QPalette::Text)};
  if (colours != tint_from_) {
    tint_from_ = colours;
    tint_ = HighlightTint(colours[0], colours[1], colours[2]);
  }
  return tint_;
}

LetterHighlight::Ranges LetterHighlight::ClueMarks(int letter, std::u16string_view clue) const {
  Ranges marks;
  if (letter < 0) return marks;
  const auto [from, to] = UnitsInView(*clue_);
  for (std::size_t i = from; i < std::min(to, clue.size()); ++i) {
    if (CipherLetter(clue[i]) == letter) AddMark(marks, static_cast<int>(i), 1);
  }
  return marks;
}

LetterHighlight::Ranges LetterHighlight::SolutionMarks(int letter, std::u16string_view clue,
                                                       const SolutionPlaces& places) const {
  Ranges marks;
  if (letter < 0) return marks;
  const auto [shown_from, shown_to] = UnitsInView(*solution_);
  const std::size_t from = places.ClueIndexAt(shown_from);
  // shown_to ends the range: the last unit in view is the one before it.
  const std::size_t to =
      shown_to > shown_from ? std::min(places.ClueIndexAt(shown_to - 1) + 1, clue.size()) : from;
  for (std::size_t i = from; i < to; ++i) {
    if (CipherLetter(clue[i]) != letter) continue;
    const std::size_t start = places.SolutionPositionOf(i);
    const std::size_t width = places.SolutionPositionOf(i + 1) - start;
    AddMark(marks, static_cast<int>(start), static_cast<int>(width));
  }
  return marks;
}

void LetterHighlight::Show(int letter, std::u16string_view clue, const SolutionPlaces& places) {
  MarkControls(letter);
  const QColor tint = Tint();
  // A new palette tints the caption shown anew too.
  if (shown_ >= 0) labels_[static_cast<std::size_t>(shown_)]->SetMarked(true, tint);
  if (tint != held_tint_) {
    // A new palette paints every mark again.
    held_tint_ = tint;
    TextReplaced(true, true);
  }
  if (clue_stale_ || letter != clue_letter_ || clue_->viewport()->size() != clue_view_) {
    MarkText(*clue_marks_, ClueMarks(letter, clue), clue_ranges_);
    clue_letter_ = letter;
    clue_view_ = clue_->viewport()->size();
    clue_stale_ = false;
  }
  MarkText(*solution_marks_, SolutionMarks(letter, clue, places), solution_ranges_);
}

void LetterHighlight::TextReplaced(bool clue, bool solution) {
  if (clue) {
    clue_ranges_.assign(1, {-1, 0});
    clue_stale_ = true;
  }
  if (solution) solution_ranges_.assign(1, {-1, 0});
}

void LetterHighlight::ClueEdited(int position, int removed, int added) {
  clue_marks_->Shift(position, removed, added);
  clue_ranges_ = clue_marks_->Marks();
  clue_stale_ = true;
}

void LetterHighlight::DropMarks(bool clue, bool solution) {
  if (clue) clue_marks_->SetMarks({}, held_tint_, held_tint_);
  if (solution) solution_marks_->SetMarks({}, held_tint_, held_tint_);
  TextReplaced(clue, solution);
}

void LetterHighlight::MarkControls(int letter) {
  if (letter == shown_) return;
  const QColor tint = Tint();
  if (shown_ >= 0) {
    labels_[static_cast<std::size_t>(shown_)]->SetMarked(false, tint);
    boxes_[static_cast<std::size_t>(shown_)]->SetHighlighted(false);
  }
  shown_ = letter;
  if (shown_ >= 0) {
    labels_[static_cast<std::size_t>(shown_)]->SetMarked(true, tint);
    boxes_[static_cast<std::size_t>(shown_)]->SetHighlighted(true);
  }
}

// A guess typed sets the solution back in place after its new text; the clue's marks, which did
// not move, are not placed again.
void LetterHighlight::Scrolled(bool clue, bool solution) {
  if (clue) {
    clue_stale_ = true;
    clue_marks_->Moved();
  }
  if (solution) solution_marks_->Moved();
}

// Setting the same marks again would repaint the box; a letter typed elsewhere leaves the clue's.
void LetterHighlight::MarkText(TextMarks& marks, Ranges ranges, Ranges& held) {
  if (ranges == held) return;
  held = ranges;
  marks.SetMarks(std::move(ranges), held_tint_, marks.palette().color(QPalette::Highlight));
}

}  // namespace cluewright::ui
