// The picture reader's answer, as the programs parse it and turn it into a clue: anything the
// reader process sends.
#include <string_view>

#include "clue_reading.h"
#include "fuzz_support.h"
#include "picture_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::picture;
  const auto answer = ParseAnswer(cluewright::fuzz::Bytes(data, size));
  if (!answer) return 0;
  if (answer->clue.size() + answer->others.size() > kMaxPageLines) __builtin_trap();
  for (const auto& line : answer->clue) {
    if (line.text.size() != line.confidence.size()) __builtin_trap();
  }
  // What parses must encode to the same answer.
  const auto again = ParseAnswer(EncodeAnswer(*answer));
  if (!again || again->clue.size() != answer->clue.size() || again->hint != answer->hint) {
    __builtin_trap();
  }
  // With a word test too, which may leave lines out or take a rival block of the others.
  const auto even_words = [](std::string_view word) { return word.size() % 2 == 0; };
  for (const ClueReading& reading : {ReadClue(*answer), ReadClue(*answer, even_words)}) {
    if (reading.doubtful.size() != reading.clue.size()) __builtin_trap();
    if (reading.lines.size() != answer->clue.size() + answer->others.size()) __builtin_trap();
    for (const char c : reading.clue) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        __builtin_trap();
      }
    }
    if (reading.hint && (reading.hint->cipher < 'A' || reading.hint->cipher > 'Z' ||
                         reading.hint->plain < 'A' || reading.hint->plain > 'Z')) {
      __builtin_trap();
    }
  }
  return 0;
}
