/*
 * Turns clue counts and box texts into what the letter controls show and say. A clue change sends
 * its counts to the count row, the captions' tooltips and the boxes' notes. A guess change gathers
 * the enabled boxes' texts, looks for clashes among them and updates the duplicate marks.
 */
#include "letter_aids.h"

#include <QLabel>
#include <QStringList>
#include <string>

#include "form_fonts.h"
#include "letter_box.h"
#include "letter_caption.h"
#include "letter_counts.h"
#include "letters.h"
#include "qt_text.h"
#include "twips.h"

namespace cluewright::ui {
namespace {

constexpr qreal kCountPoints = 6.75;

QChar Letter(int index) { return QChar(u'A' + index); }

QString TimesText(std::int64_t count) {
  if (count == 1) return QStringLiteral("occurs once in the clue");
  if (count == 2) return QStringLiteral("occurs twice in the clue");
  return QStringLiteral("occurs %1 times in the clue").arg(count);
}

// "C", "C and F", "C, F and K".
QString LetterList(std::uint32_t letters) {
  QStringList names;
  for (int i = 0; i < kLetterCount; ++i) {
    if ((letters >> i) & 1) names << QString(Letter(i));
  }
  // The mask must hold at least one letter, since takeLast needs a non-empty list. For 0x424 the
  // names are C, F, K: K comes off and "C, F" is joined to it with " and ".
  const QString last = names.takeLast();
  return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace

void LetterAids::CreateCounts(QWidget* client) {
  const QRect row = TwipsRect(180, 3750, 7800, 195);
  std::array<int, kLetterCount> left_edges{};
  // Box positions are read once, here, so the boxes must already be laid out.
  for (int i = 0; i < kLetterCount; ++i) left_edges[i] = boxes_[i]->x() - row.left();
  counts_ = new LetterCountRow(left_edges, boxes_[0]->width(), client);
  counts_->setObjectName(QStringLiteral("lblCounts"));
  counts_->setGeometry(row);
  counts_->setFont(SansSerifFont(kCountPoints, false));
}

void LetterAids::ClueChanged(const std::array<std::int64_t, kLetterCount>& counts) {
  if (counts_ != nullptr) counts_->SetCounts(counts);
  for (int i = 0; i < kLetterCount; ++i) {
    const QString said = counts[i] == 0 ? QString() : TimesText(counts[i]);
    // Every clue keystroke comes here; a tooltip set again would cost nothing to see.
    if (letters_[i]->toolTip() != said) letters_[i]->setToolTip(said);
    boxes_[i]->SetNote(said);
  }
}

void LetterAids::LettersChanged() {
  std::array<std::u16string, kLetterCount> texts;
  std::array<std::u16string_view, kLetterCount> guesses;
  for (int i = 0; i < kLetterCount; ++i) {
    // A disabled box takes no part in the solution, so its leftover text clashes with nothing.
    if (boxes_[i]->isEnabled()) texts[i] = forms::ToU16(boxes_[i]->text());
    // The view points into texts, so it is taken after the assignment; a disabled box gives an
    // empty one.
    guesses[i] = texts[i];
  }
  const auto clashes = FindGuessClashes(guesses);
  for (int i = 0; i < kLetterCount; ++i) {
    QStringList said;
    if (clashes[i].shared_with != 0) {
      said << QStringLiteral("also guessed for ") + LetterList(clashes[i].shared_with);
    }
    if (clashes[i].itself) said << QStringLiteral("a letter cannot stand for itself");
    // Runs for clash-free boxes too, which clears a mark left from earlier guesses.
    boxes_[i]->SetMark(LetterMark::kDuplicate, !said.isEmpty(), said.join(QStringLiteral("; ")));
  }
}

}  // namespace cluewright::ui
