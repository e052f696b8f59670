// Save, then Load, any clue up to the longest the program takes and any guesses: what comes back
// is what the file can hold, so a second round trip changes nothing, and a puzzle of characters
// the code page holds comes back whole, each letter as its first character. Save refuses only a
// puzzle too large for the file.
#include "ansi.h"
#include "field_puzzle_view.h"
#include "file_error.h"
#include "fuzz_support.h"
#include "puzzle_file.h"

namespace {

using cluewright::FieldPuzzleView;
using Puzzle = cluewright::PuzzleSnapshot;

Puzzle RoundTrip(FieldPuzzleView& view, const std::string& path) {
  cluewright::SavePuzzle(view, cluewright::textfile::SaveTarget{path, ""});
  FieldPuzzleView loaded;
  cluewright::LoadPuzzle(loaded, cluewright::textfile::SaveTarget{path, ""});
  return cluewright::ReadPuzzle(loaded);
}

bool FileCanHold(const std::u16string& text) {
  for (const char16_t c : text) {
    if (c == u'\r' || c == u'\n' || !cluewright::platform::AnsiByte(c)) return false;
  }
  return true;
}

// A character is at most a byte in the file, and each of the 27 lines ends in CR LF.
bool FitsForSure(const Puzzle& puzzle) {
  std::size_t characters = puzzle.clue.size() + 2;
  for (const auto& letter : puzzle.letters) characters += letter.size() + 2;
  return characters <= cluewright::kMaxSaveFileBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = cluewright::fuzz::Bytes(data, size);
  FieldPuzzleView view;
  view.SetClueText(cluewright::fuzz::TakeText(input, cluewright::kMaxClueBytes));
  for (int i = 0; i < 26 && !input.empty(); ++i) {
    view.SetLetterText(i, cluewright::fuzz::TakeText(input, 2));
  }
  const Puzzle before = cluewright::ReadPuzzle(view);
  const std::string path = cluewright::fuzz::ScratchFolder() + "/Cluewright.sav";
  Puzzle once;
  try {
    once = RoundTrip(view, path);
  } catch (const cluewright::textfile::FileError&) {
    if (FitsForSure(before)) __builtin_trap();
    return 0;
  }
  FieldPuzzleView again;
  cluewright::WritePuzzle(again, once);
  if (RoundTrip(again, path) != once) __builtin_trap();

  // A letter line holds one character: Load keeps the first.
  bool plain = FileCanHold(before.clue);
  Puzzle held = before;
  for (auto& letter : held.letters) {
    plain = plain && FileCanHold(letter);
    letter = letter.substr(0, 1);
  }
  if (plain && once != held) __builtin_trap();
  return 0;
}
