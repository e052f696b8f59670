#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cluewright::helpfile {

// One entry of a help file's table of contents (.hhc). A heading has no local topic.
struct SitemapEntry {
  std::string name;
  std::string local;
  std::vector<SitemapEntry> children;
};

// The deepest level of entries kept; deeper ones join that level. Whatever walks the tree
// recurses once a level, so a file that nests its lists without end must not make it as deep.
inline constexpr std::size_t kMaxSitemapDepth = 64;

// Reads the nested lists of "text/sitemap" objects that help compilers take as contents.
// Tolerant of the loose HTML such files hold: unclosed <LI>, any case, any quoting.
std::vector<SitemapEntry> ParseSitemap(std::string_view html);

}  // namespace cluewright::helpfile
