#include "sitemap.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace cluewright::helpfile {
namespace {

std::string Lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string DecodeEntities(std::string_view text) {
  static const std::map<std::string, char> kNamed{{"amp", '&'},  {"lt", '<'},    {"gt", '>'},
                                                  {"quot", '"'}, {"apos", '\''}, {"nbsp", '\xA0'}};
  std::string result;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // No entity is longer than "&#65535;": looking further would make a long value of many "&"
    // quadratic.
    const std::size_t semicolon =
        text[at] == '&' ? text.substr(0, at + 9).find(';', at) : std::string_view::npos;
    if (semicolon != std::string_view::npos) {
      const std::string entity(text.substr(at + 1, semicolon - at - 1));
      std::optional<char> decoded;
      if (auto named = kNamed.find(Lower(entity)); named != kNamed.end()) {
        decoded = named->second;
      } else if (entity.size() > 1 && entity[0] == '#' &&
                 std::all_of(entity.begin() + 1, entity.end(),
                             [](unsigned char c) { return std::isdigit(c); })) {
        const int code = std::stoi(entity.substr(1));
        if (code < 256) decoded = static_cast<char>(code);
      }
      if (decoded) {
        result += *decoded;
        at = semicolon;
        continue;
      }
    }
    result += text[at];
  }
  return result;
}

struct Tag {
  std::string name;                               // lower case, "/ul" for a closing tag
  std::map<std::string, std::string> attributes;  // names in lower case
};

// The tag that starts at text[at] == '<'; at moves past it.
Tag ReadTag(std::string_view text, std::size_t& at) {
  Tag tag;
  std::size_t i = at + 1;
  const auto skip_space = [&] {
    while (i < text.size() && IsSpace(text[i])) ++i;
  };
  const auto read_word = [&] {
    const std::size_t start = i;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '>' && text[i] != '=') ++i;
    return Lower(text.substr(start, i - start));
  };
  tag.name = read_word();
  for (skip_space(); i < text.size() && text[i] != '>'; skip_space()) {
    const std::string name = read_word();
    skip_space();
    std::string value;
    if (i < text.size() && text[i] == '=') {
      ++i;
      skip_space();
      if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        const char quote = text[i++];
        const std::size_t end = std::min(text.find(quote, i), text.size());
        value = text.substr(i, end - i);
        i = std::min(end + 1, text.size());
      } else {
        value = read_word();
      }
    }
    if (name.empty()) {
      ++i;  // a stray character such as "/" in "<br/>"
    } else {
      tag.attributes[name] = DecodeEntities(value);
    }
  }
  at = std::min(i + 1, text.size());
  return tag;
}

}  // namespace

std::vector<SitemapEntry> ParseSitemap(std::string_view html) {
  std::vector<SitemapEntry> root;
  // The lists open along the current path; only the innermost one is ever appended to, so
  // the pointers stay valid.
  std::vector<std::vector<SitemapEntry>*> lists{&root};
  std::size_t depth = 1;  // of the innermost list
  // Lists opened past the deepest level kept; their entries go to that level.
  std::size_t unkept = 0;
  std::optional<SitemapEntry> object;

  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at)) {
    if (html.substr(at, 4) == "<!--") {
      at = html.find("-->", at);
      continue;
    }
    Tag tag = ReadTag(html, at);
    std::vector<SitemapEntry>& current = *lists.back();
    if (tag.name == "ul") {
      // A list before any entry of its own level adds no level.
      std::vector<SitemapEntry>* list = current.empty() ? &current : &current.back().children;
      const bool deeper = list != &current;
      if (deeper && depth == kMaxSitemapDepth) {
        ++unkept;
      } else {
        lists.push_back(list);
        depth += deeper ? 1 : 0;
      }
    } else if (tag.name == "/ul") {
      if (unkept > 0) {
        --unkept;
      } else if (lists.size() > 1) {
        depth -= lists.back() != lists[lists.size() - 2] ? 1 : 0;
        lists.pop_back();
      }
    } else if (tag.name == "object") {
      if (Lower(tag.attributes["type"]) == "text/sitemap") object.emplace();
    } else if (tag.name == "param" && object) {
      const std::string name = Lower(tag.attributes["name"]);
      std::string& field = name == "name" ? object->name : object->local;
      if ((name == "name" || name == "local") && field.empty()) field = tag.attributes["value"];
    } else if (tag.name == "/object" && object) {
      if (!object->name.empty() || !object->local.empty()) current.push_back(std::move(*object));
      object.reset();
    }
  }
  return root;
}

}  // namespace cluewright::helpfile
