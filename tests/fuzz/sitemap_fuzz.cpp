// The contents and index files of a help file (.hhc, .hhk), which the file's author wrote.
#include <algorithm>

#include "fuzz_support.h"
#include "sitemap.h"

namespace {

std::size_t Depth(const std::vector<cluewright::helpfile::SitemapEntry>& entries) {
  std::size_t deepest = 0;
  for (const auto& entry : entries) deepest = std::max(deepest, Depth(entry.children));
  return entries.empty() ? 0 : deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::helpfile;
  const auto entries = ParseSitemap(cluewright::fuzz::Bytes(data, size));
  if (Depth(entries) > kMaxSitemapDepth) __builtin_trap();
  return 0;
}
