// The help reader's answer, as the viewer parses it: anything the reader process sends.
#include "fuzz_support.h"
#include "help_file.h"
#include "reader_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::helpfile;
  auto objects = ParseReaderAnswer(cluewright::fuzz::Bytes(data, size));
  if (!objects) return 0;
  std::size_t total = 0;
  for (const auto& [name, bytes] : *objects) {
    if (name.empty() || name[0] != '/') __builtin_trap();
    total += bytes.size();
  }
  if (total > kMaxHelpBytes || objects->size() > kMaxHelpObjects) __builtin_trap();
  const HelpFile file(std::move(*objects));
  for (const std::uint32_t context : {1001u, 1002u, 0u}) file.TopicForContext(context);
  return 0;
}
