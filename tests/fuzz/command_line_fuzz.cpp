// The command line's arguments, split at NUL bytes: none may crash the parser, and what it hands
// back is each argument once, as an option of the table or an operand, in the order given.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::cli;
  std::string_view bytes = cluewright::fuzz::Bytes(data, size);
  std::vector<std::string_view> args;
  for (std::size_t nul; (nul = bytes.find('\0')) != std::string_view::npos;) {
    args.push_back(bytes.substr(0, nul));
    bytes.remove_prefix(nul + 1);
  }
  args.push_back(bytes);

  CommandLine line;
  if (!ParseCommandLine(args, line).empty()) return 0;
  const auto table = OptionTable();
  for (const GivenOption& o : line.options) {
    if (o.spec < table.data() || o.spec >= table.data() + table.size()) __builtin_trap();
    if (o.spec->takes == Takes::kNothing && !o.value.empty()) __builtin_trap();
  }
  // Every operand is a whole argument; none is lost or made up.
  std::size_t at = 0;
  for (const std::string& operand : line.operands) {
    while (at < args.size() && args[at] != operand) ++at;
    if (at == args.size()) __builtin_trap();
    ++at;
  }
  if (line.options.size() + line.operands.size() > args.size()) __builtin_trap();
  return 0;
}
