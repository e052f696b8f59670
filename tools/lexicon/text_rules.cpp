/*
 * Cuts raw bytes into lines, items and stripped views, and tests or folds letters by fixed ASCII
 * ranges, so no locale plays a part. The splitters and Strip return views into the caller's text,
 * which must outlive them, while ReadAll, AsciiLower and ReplaceAll return strings of their own.
 */
#include "text_rules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace cluewright::lexicon_maker {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsLower(c) || (c >= 'A' && c <= 'Z'); }
// Python's whitespace in the ASCII range: what str.split() and str.strip() cut.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x1C && c <= 0x1F); }

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A final newline opens no further line: "a\nb\n" gives "a" and "b", while "a\n\nb" keeps the
  // empty line between them.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> SplitSpace(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    if (i > start) items.push_back(text.substr(start, i - start));
  }
  return items;
}

std::string_view Strip(std::string_view text, bool (*cut)(char)) {
  while (!text.empty() && cut(text.front())) text.remove_prefix(1);
  while (!text.empty() && cut(text.back())) text.remove_suffix(1);
  return text;
}

bool IsWord(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);  // as Python's "$" allows
  const std::size_t apostrophe = text.find('\'');
  const std::string_view head = text.substr(0, apostrophe);
  // "dogs'" fails on its empty tail and "'tis" on its empty head; a second apostrophe lands in the
  // tail, where IsLower refuses it.
  const std::string_view tail =
      apostrophe == std::string_view::npos ? std::string_view() : text.substr(apostrophe + 1);
  const bool head_ok = !head.empty() && std::all_of(head.begin(), head.end(), IsLower);
  const bool tail_ok = apostrophe == std::string_view::npos ||
                       (!tail.empty() && std::all_of(tail.begin(), tail.end(), IsLower));
  return head_ok && tail_ok;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ReplaceAll(std::string text, std::string_view from) {
  std::string out;
  std::size_t at = 0;
  // `from` must not be empty, or `at` would never move on. Text that a removal joins is not
  // searched again: cutting "ab" from "aabb" leaves "ab".
  for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
    out.append(text, at, hit - at);
  }
  out.append(text, at);
  return out;
}

}  // namespace cluewright::lexicon_maker
