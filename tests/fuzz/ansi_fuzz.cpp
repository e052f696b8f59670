// Windows-1252: every byte has a character and comes back from it; any text comes back as the
// bytes it was saved as once it has been through them.
#include "ansi.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::platform;
  const std::string_view bytes = cluewright::fuzz::Bytes(data, size);
  const std::u16string text = FromAnsi(bytes);
  if (text.size() != bytes.size() || ToAnsi(text) != bytes) __builtin_trap();

  std::string_view input = bytes;
  const std::u16string any = cluewright::fuzz::TakeText(input, 4096);
  const std::string saved = ToAnsi(any);
  if (saved.size() > any.size() || ToAnsi(FromAnsi(saved)) != saved) __builtin_trap();
  for (const char16_t c : any) {
    if (AnsiByte(c) && AnsiChar(*AnsiByte(c)) != c) __builtin_trap();
    AnsiUpper(c);
  }
  return 0;
}
