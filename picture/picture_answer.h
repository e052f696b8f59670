#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the picture reader process sends back, as text lines:
//   CWPICTURE1
//   size W H                  the picture's width and height in pixels
//   clue TEXT / conf DIGITS   each clue line read, then one confidence digit (0 to 9, tenths of
//                             the engine's confidence) per byte of TEXT
//   box L T R B H             where that line stands in the picture, H its letters' height
//   other TEXT / conf / box   a line of the page left out of the puzzle (a heading, a date...)
//   hint TEXT                 the hint line, when one was found
//   dropped N                 lines of the page past kMaxPageLines, not sent
//   end
// or, for a picture it could not take, "error unreadable" or "error too-large W H" before the
// end line. The reader is trusted with nothing: every line, length and count is checked.
namespace cluewright::picture {

inline constexpr std::string_view kAnswerMagic = "CWPICTURE1\n";
// Lines of one page, clue and other lines together: the answer stays under the reader's output
// limit of a megabyte.
inline constexpr std::size_t kMaxPageLines = 120;
inline constexpr std::size_t kMaxLineBytes = 2048;
// No honest answer is longer than this.
inline constexpr std::size_t kMaxAnswerBytes = 4 * kMaxLineBytes * (kMaxPageLines + 4);
// The reader's exit status when its reading model will not load, so the caller can name it.
inline constexpr int kReaderNoModel = 5;
// Model files the reader loads from its model folder; the second only for doubtful pictures.
inline constexpr const char* kClueModelFile = "latin.traineddata";
inline constexpr const char* kWordModelFile = "english.traineddata";

// In the picture's own pixels; all 0 when not known.
struct LineBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int letters = 0;  // the height of most of its letters

  bool operator==(const LineBox&) const = default;
};

struct ReadLine {
  std::string text;        // UTF-8, no control characters
  std::string confidence;  // a digit per byte of text
  LineBox box{};
};

enum class PictureError { kNone, kUnreadable, kTooLarge };

struct PictureAnswer {
  PictureError error = PictureError::kNone;
  int width = 0;
  int height = 0;
  std::vector<ReadLine> clue;
  std::vector<ReadLine> others;  // the page's other lines, in their order
  std::optional<std::string> hint;
  std::size_t dropped = 0;  // lines past kMaxPageLines
};

// The answer as the reader writes it.
std::string EncodeAnswer(const PictureAnswer& answer);

// The answer, or null when it is malformed: a wrong magic line, an unknown or repeated record,
// a clue line without its confidence or with one of another length, a control character, a
// cap passed, a missing end line or bytes after it.
std::optional<PictureAnswer> ParseAnswer(std::string_view bytes);

}  // namespace cluewright::picture
