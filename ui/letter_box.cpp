#include "letter_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QValidator>
#include <algorithm>

namespace cluewright::ui {
namespace {

// Units of the text's first character: two for a character beyond the 16-bit range, none for a
// half of one standing alone.
qsizetype FirstCharacterUnits(const QString& text) {
  if (text.isEmpty()) return 0;
  if (!text.front().isSurrogate()) return 1;
  return text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 0;
}

// Keeps the first whole character of what the box would hold, as a box one unit long keeps its
// first unit, so an emoji typed or pasted stays whole instead of leaving half of itself.
class OneCharacter : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    input.truncate(FirstCharacterUnits(input));
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
  }
};

constexpr const char* kMarkNames[] = {"revealed", "wrong", "guessed twice"};

// Keys that type: a printable character with no command modifier held.
bool Types(const QKeyEvent& event) {
  const Qt::KeyboardModifiers command =
      event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return command == Qt::NoModifier && !event.text().isEmpty() && event.text().front().isPrint();
}

// Each mark is its own shape, drawn over the box's edge so the guess stays readable.
void PaintMark(QPainter& painter, LetterMark mark, const QRect& box) {
  const qreal side = std::max(4.0, box.height() / 3.0);
  switch (mark) {
    case LetterMark::kRevealed: {
      QPainterPath flag;
      flag.moveTo(box.right() + 1 - side, box.top());
      flag.lineTo(box.right() + 1, box.top());
      flag.lineTo(box.right() + 1, box.top() + side);
      flag.closeSubpath();
      painter.fillPath(flag, QColor(0, 90, 200));
      break;
    }
    case LetterMark::kWrong:
      painter.setPen(QPen(QColor(200, 0, 0), 1.5));
      painter.drawLine(QPointF(box.right() - 1, box.top() + 2),
                       QPointF(box.left() + 2, box.bottom() - 1));
      break;
    case LetterMark::kDuplicate:
      painter.setPen(QPen(QColor(190, 100, 0), 1));
      for (const int y : {box.bottom() - 1, box.bottom() - 3}) {
        painter.drawLine(box.left() + 2, y, box.right() - 2, y);
      }
      break;
  }
}

}  // namespace

LetterBox::LetterBox(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(2);
  setValidator(new OneCharacter(this));
  connect(this, &QLineEdit::textChanged, this, &LetterBox::ClearTransientMarks);
}

void LetterBox::SetMark(LetterMark mark, bool on, const QString& detail) {
  Mark& held = marks_.at(static_cast<std::size_t>(mark));
  const QString wanted = on ? detail : QString();
  // Duplicates are recomputed for all 26 boxes on every keystroke; only a change repaints.
  if (held.on == on && held.detail == wanted) return;
  held = {on, wanted};
  UpdateDescription();
  update();
}

bool LetterBox::HasMark(LetterMark mark) const {
  return marks_.at(static_cast<std::size_t>(mark)).on;
}

void LetterBox::SetNote(const QString& note) {
  if (note == note_) return;
  note_ = note;
  UpdateDescription();
}

void LetterBox::ClearTransientMarks() {
  SetMark(LetterMark::kRevealed, false);
  SetMark(LetterMark::kWrong, false);
}

void LetterBox::UpdateDescription() {
  QStringList parts;
  if (!note_.isEmpty()) parts << note_;
  for (std::size_t i = 0; i < kMarkCount; ++i) {
    if (!marks_[i].on) continue;
    parts << (marks_[i].detail.isEmpty() ? QString::fromLatin1(kMarkNames[i]) : marks_[i].detail);
  }
  setAccessibleDescription(parts.join(QStringLiteral("; ")));
}

// A box that takes no guess differs by its shape too, not by its colour alone, which a dark
// scheme can make all but equal: the style's frame for a box in use, a dotted outline otherwise.
void LetterBox::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) setFrame(isEnabled());
}

void LetterBox::SetHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  update();
}

void LetterBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!isEnabled()) {
    QPainter outline(this);
    outline.setPen(QPen(palette().color(QPalette::Disabled, QPalette::WindowText), 1, Qt::DotLine));
    outline.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  const bool marked = std::any_of(marks_.begin(), marks_.end(), [](const Mark& m) { return m.on; });
  if (!marked && !highlighted_) return;
  QPainter painter(this);
  if (highlighted_) {
    // Four bars, not a stroked rectangle: the stroker costs more than the box's own paint.
    const QColor frame = palette().color(QPalette::Highlight);
    const QRect r = rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 2), frame);
    painter.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), frame);
    painter.fillRect(QRect(r.left(), r.top(), 2, r.height()), frame);
    painter.fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), frame);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t i = 0; i < kMarkCount; ++i) {
    if (marks_[i].on) PaintMark(painter, static_cast<LetterMark>(i), rect());
  }
}

// The box holds one character, so a typed one replaces the guess wherever the cursor stands;
// otherwise a character typed after the guess would be cut off again at once.
void LetterBox::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && Types(*event) && !text().isEmpty()) selectAll();
  QLineEdit::keyPressEvent(event);
}

void LetterBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Closing a context menu hands the focus back; the box never lost it to the user.
  if (event->reason() == Qt::PopupFocusReason) return;
  selectAll();
  focusing_click_ = event->reason() == Qt::MouseFocusReason;
}

void LetterBox::focusOutEvent(QFocusEvent* event) {
  focusing_click_ = false;
  QLineEdit::focusOutEvent(event);
}

void LetterBox::mousePressEvent(QMouseEvent* event) {
  if (focusing_click_) {
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void LetterBox::mouseMoveEvent(QMouseEvent* event) {
  if (focusing_click_) {
    event->accept();
    return;
  }
  QLineEdit::mouseMoveEvent(event);
}

void LetterBox::mouseReleaseEvent(QMouseEvent* event) {
  if (focusing_click_) {
    focusing_click_ = false;
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

}  // namespace cluewright::ui
