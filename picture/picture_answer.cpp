/*
 * Turns a PictureAnswer into the text records the reader process sends, and back. Writing checks
 * nothing and puts the records in a fixed order; parsing takes one line at a time and gives up at
 * the first that is badly formed or out of place, so a caller gets a whole answer or none. The
 * order is part of the format: a record added to the writer needs its place in the parser too.
 */
#include "picture_answer.h"

#include <charconv>

namespace cluewright::picture {
namespace {

// Works on bytes: those of 0x80 and up pass, as UTF-8 letters need them. The cast matters where
// char is signed, since they would otherwise be negative, fall below 0x20 and be refused.
bool CleanText(std::string_view text) {
  if (text.size() > kMaxLineBytes) return false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// Empty text passes: the number parsers catch it through from_chars, and a line without text has
// an empty confidence.
bool Digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<int> Side(std::string_view text) {
  int value = 0;
  // from_chars stops at the first byte that is no digit, so the end is compared as well: 12x gives
  // 12 but is refused, and a number too large for int sets the error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Any side the reader measured is said as it is: one past its limits is refused by the reader
  // itself, and the message gives the size.
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || !Digits(text)) {
    return std::nullopt;
  }
  return value;
}

// "W H" as two sides.
bool TakeSize(std::string_view text, PictureAnswer& answer) {
  const auto space = text.find(' ');
  if (space == std::string_view::npos) return false;
  const auto width = Side(text.substr(0, space));
  const auto height = Side(text.substr(space + 1));
  if (!width || !height) return false;
  answer.width = *width;
  answer.height = *height;
  return true;
}

// "L T R B H": a box inside a picture of width by height.
std::optional<LineBox> TakeBox(std::string_view text, const PictureAnswer& answer) {
  int values[5] = {};
  // Each turn takes one number off the front: 10 20 300 40 18 gives left 10, top 20, right 300,
  // bottom 40 and letters 18.
  for (int& value : values) {
    const auto space = text.find(' ');
    const std::string_view number = text.substr(0, space);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || number.empty() ||
        !Digits(number)) {
      return std::nullopt;
    }
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (&value != &values[4] && space == std::string_view::npos) return std::nullopt;
  }
  const LineBox box{values[0], values[1], values[2], values[3], values[4]};
  // The picture's sides are known by now, as ParseAnswer takes no line before the size. An edge
  // may lie on the picture's side: right may equal the width.
  if (!text.empty() || box.left > box.right || box.top > box.bottom || box.right > answer.width ||
      box.bottom > answer.height || box.letters > answer.height) {
    return std::nullopt;
  }
  return box;
}

// Each line's confidence must already hold one digit per byte of its text, as ParseAnswer compares
// the two lengths.
std::string EncodeLines(const char* key, const std::vector<ReadLine>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += std::string(key) + ' ' + line.text + "\nconf " + line.confidence + '\n';
    // A box of zeros stands for none and is left out; ParseAnswer refuses one that is written.
    if (line.box != LineBox{}) {
      const auto& b = line.box;
      bytes += "box " + std::to_string(b.left) + ' ' + std::to_string(b.top) + ' ' +
               std::to_string(b.right) + ' ' + std::to_string(b.bottom) + ' ' +
               std::to_string(b.letters) + '\n';
    }
  }
  return bytes;
}

}  // namespace

std::string EncodeAnswer(const PictureAnswer& answer) {
  std::string bytes(kAnswerMagic);
  const std::string size = std::to_string(answer.width) + ' ' + std::to_string(answer.height);
  // An error takes the place of the size and the lines, as the parser accepts nothing but the end
  // line after it.
  if (answer.error == PictureError::kUnreadable) bytes += "error unreadable\n";
  if (answer.error == PictureError::kTooLarge) bytes += "error too-large " + size + '\n';
  if (answer.error == PictureError::kNone) {
    bytes += "size " + size + '\n';
    bytes += EncodeLines("clue", answer.clue);
    bytes += EncodeLines("other", answer.others);
    if (answer.hint) bytes += "hint " + *answer.hint + '\n';
    if (answer.dropped > 0) bytes += "dropped " + std::to_string(answer.dropped) + '\n';
  }
  bytes += "end\n";
  return bytes;
}

std::optional<PictureAnswer> ParseAnswer(std::string_view bytes) {
  if (!bytes.starts_with(kAnswerMagic) || bytes.size() > kMaxAnswerBytes) return std::nullopt;
  bytes.remove_prefix(kAnswerMagic.size());
  PictureAnswer answer;
  bool sized = false;
  bool failed = false;
  std::string_view pending;  // a line waiting for its confidence
  std::vector<ReadLine>* pending_to = nullptr;
  // Points into answer.clue or answer.others, where a later push_back may move the lines. The
  // reset at the loop's foot clears it after the next record, so a box must directly follow its
  // line's confidence.
  ReadLine* boxless = nullptr;  // the last line, while it has no box
  bool waiting = false;
  bool others_begun = false;
  bool dropped = false;
  while (!bytes.empty()) {
    const auto newline = bytes.find('\n');
    if (newline == std::string_view::npos) return std::nullopt;
    const std::string_view line = bytes.substr(0, newline);
    bytes.remove_prefix(newline + 1);
    const auto space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    // Nothing, not even the end line, may come between a line's text and its confidence.
    if (waiting && key != "conf") return std::nullopt;
    if (key == "end" && space == std::string_view::npos) {
      // The end line must be the last bytes and follow a size or an error, so an answer that says
      // nothing is not taken for a blank page.
      if (!bytes.empty() || (!sized && !failed)) return std::nullopt;
      return answer;
    }
    if (failed) return std::nullopt;
    if (key == "error" && !sized) {
      failed = true;
      if (value == "unreadable") {
        answer.error = PictureError::kUnreadable;
      } else if (value.starts_with("too-large ") && TakeSize(value.substr(10), answer)) {
        answer.error = PictureError::kTooLarge;
      } else {
        return std::nullopt;
      }
    } else if (key == "size" && !sized) {
      if (!TakeSize(value, answer)) return std::nullopt;
      sized = true;
    } else if ((key == "clue" || key == "other") && sized && !answer.hint && !dropped &&
               (key == "other" || !others_begun)) {
      // The cap is for both lists together: after 100 clue lines and 20 others, one more line
      // fails the whole answer.
      if (!CleanText(value) || answer.clue.size() + answer.others.size() == kMaxPageLines) {
        return std::nullopt;
      }
      others_begun = key == "other";
      pending = value;
      pending_to = others_begun ? &answer.others : &answer.clue;
      waiting = true;
    } else if (key == "conf" && waiting) {
      if (value.size() != pending.size() || !Digits(value)) return std::nullopt;
      pending_to->push_back({std::string(pending), std::string(value)});
      boxless = &pending_to->back();
      waiting = false;
      // Skips the reset below, so that the next record may still be this line's box.
      continue;
    } else if (key == "box" && boxless) {
      const auto box = TakeBox(value, answer);
      if (!box || *box == LineBox{}) return std::nullopt;
      boxless->box = *box;
    } else if (key == "dropped" && sized && !dropped) {
      int count = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
      if (error != std::errc() || end != value.data() + value.size() || count < 1 ||
          !Digits(value)) {
        return std::nullopt;
      }
      answer.dropped = static_cast<std::size_t>(count);
      dropped = true;
    } else if (key == "hint" && sized && !answer.hint && !dropped) {
      if (!CleanText(value)) return std::nullopt;
      answer.hint = std::string(value);
    } else {
      return std::nullopt;
    }
    boxless = nullptr;
  }
  // The bytes ran out before an end line, as when the writer was cut off between two records.
  return std::nullopt;
}

}  // namespace cluewright::picture
