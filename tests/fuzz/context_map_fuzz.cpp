// The tables that map help context numbers to topics (#IVB, #STRINGS) and #SYSTEM.
#include <algorithm>

#include "fuzz_support.h"
#include "help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::helpfile;
  std::string_view input = cluewright::fuzz::Bytes(data, size);
  if (input.size() < 6) return 0;
  // A context number, where #IVB ends, then #IVB and #STRINGS.
  std::uint32_t context = 0;
  for (int i = 0; i < 4; ++i)
    context |= std::uint32_t{static_cast<unsigned char>(input[i])} << (8 * i);
  const std::size_t split =
      static_cast<unsigned char>(input[4]) | std::size_t{static_cast<unsigned char>(input[5])} << 8;
  input.remove_prefix(6);
  const std::string_view ivb = input.substr(0, split);
  const std::string_view strings = input.substr(std::min(split, input.size()));
  ParseSystem(strings);
  if (const auto path = ContextPath(ivb, strings, context)) {
    if (path->empty() || path->find('\0') != std::string::npos) __builtin_trap();
    const std::vector<std::string> objects{"/a.htm", "/html/b.htm", "/" + *path};
    const auto topic = ResolveTopic(*path, objects);
    if (topic && !topic->starts_with('/')) __builtin_trap();
  }
  return 0;
}
