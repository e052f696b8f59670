/*
 * Paints a letter caption from cached pictures, one for each combination of marked, enabled and
 * hidden access key. Changes to tint, font, palette, style, direction, size or text drop the
 * pictures they make stale, and the next paint redraws just the look it needs.
 */
#include "letter_caption.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace cluewright::ui {

void LetterCaption::SetMarked(bool marked, const QColor& tint) {
  if (tint != tint_) {
    tint_ = tint;
    // Odd indexes are the marked looks, the only ones filled with the tint; the others stay valid.
    for (std::size_t i = 1; i < looks_.size(); i += 2) looks_[i] = QPixmap();
  }
  if (marked == marked_) return;
  marked_ = marked;
  update();
}

void LetterCaption::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
      looks_.fill(QPixmap());
      break;
    default:
      break;
  }
}

void LetterCaption::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  looks_.fill(QPixmap());
}

// As the label itself draws plain text: the access key marked only with a buddy to go to, and
// underlined only where the style shows it.
int LetterCaption::TextFlags() const {
  int flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
  if (buddy() != nullptr && text().contains(u'&')) {
    flags |= Qt::TextShowMnemonic;
    QStyleOption option;
    option.initFrom(this);
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) {
      flags |= Qt::TextHideMnemonic;
    }
  }
  return flags;
}

QPixmap LetterCaption::Draw(int flags) const {
  const qreal ratio = devicePixelRatioF();
  // Sized in device pixels, with the ratio set before painting so that drawing still uses the
  // widget's logical coordinates.
  QPixmap look(size() * ratio);
  look.setDevicePixelRatio(ratio);
  look.fill(marked_ ? tint_ : QColor(Qt::transparent));
  QPainter painter(&look);
  QFont letter = font();
  letter.setBold(marked_);
  painter.setFont(letter);
  QStyleOption option;
  option.initFrom(this);
  style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), text(),
                        foregroundRole());
  return look;
}

void LetterCaption::paintEvent(QPaintEvent*) {
  // Text is compared here because QLabel's setText is not virtual and cannot be overridden to drop
  // the pictures.
  if (text() != looks_text_) {
    looks_.fill(QPixmap());
    looks_text_ = text();
  }
  const int flags = TextFlags();
  // Marked adds 1, enabled 2, a hidden access key 4: a marked, enabled caption with its underline
  // hidden uses look 7.
  const std::size_t index = (marked_ ? 1U : 0U) + (isEnabled() ? 2U : 0U) +
                            ((flags & Qt::TextHideMnemonic) != 0 ? 4U : 0U);
  QPixmap& look = looks_[index];
  // The index leaves out alignment, so the stored flags are compared as well.
  if (look.isNull() || looks_flags_[index] != flags ||
      look.devicePixelRatio() != devicePixelRatioF()) {
    look = Draw(flags);
    looks_flags_[index] = flags;
  }
  QPainter(this).drawPixmap(0, 0, look);
}

}  // namespace cluewright::ui
