// ReadLine over any bytes on disk: every line ends, and reading stops at the end of the stream.
#include "file_error.h"
#include "fuzz_support.h"
#include "qbx_text_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::textfile;
  const std::string path =
      cluewright::fuzz::WriteScratch("stream.txt", cluewright::fuzz::Bytes(data, size));
  try {
    QBXTextStream stream;
    if (!stream.OpenTextFile(path, 1, 0)) return 0;
    std::size_t characters = 0;
    for (std::size_t lines = 0; !stream.AtEndOfStream(); ++lines) {
      if (lines > size) __builtin_trap();  // each line takes at least one byte
      characters += stream.ReadLine().size();
    }
    if (characters > size) __builtin_trap();
  } catch (const FileError&) {
  }
  return 0;
}
