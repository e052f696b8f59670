// Any bytes as the save file, then Load: it loads or throws FileError, and the clue it loads is
// no longer than the file Load takes, one character a byte.
#include "field_puzzle_view.h"
#include "file_error.h"
#include "fuzz_support.h"
#include "puzzle_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright;
  const std::string path = fuzz::WriteScratch("Cluewright.sav", fuzz::Bytes(data, size));
  FieldPuzzleView view;
  try {
    LoadPuzzle(view, textfile::SaveTarget{path, ""});
  } catch (const textfile::FileError&) {
    return 0;
  }
  if (view.GetClueText().size() > kMaxSaveFileBytes) __builtin_trap();
  return 0;
}
