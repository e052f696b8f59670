// A help file's directory: its header and the chunks that list the objects stored.
#include "directory.h"
#include "fuzz_support.h"
#include "reader_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::helpfile;
  const std::string_view directory = cluewright::fuzz::Bytes(data, size);
  bool too_big = false;
  const auto files = ListDirectory(directory, too_big);
  if (files && too_big) __builtin_trap();
  if (files) {
    if (files->size() > kMaxHelpObjects) __builtin_trap();
    for (const auto& name : *files) {
      if (name.size() < 2 || name.size() > kMaxObjectName || name[0] != '/') __builtin_trap();
    }
  }
  // The same bytes as a file's header, the directory said to be anywhere in a file of that size.
  if (const auto place = FindDirectory(directory, size)) {
    if (place->offset + place->length > size || place->length > kMaxHelpBytes) __builtin_trap();
  }
  return 0;
}
