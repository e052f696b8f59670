#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Text handling as the word data has always been cut: ASCII only (the sources' words of other
// letters never pass IsWord), whitespace and lines as Python's str.split() and text files see
// them in that range.
namespace cluewright::lexicon_maker {

std::string ReadAll(const std::filesystem::path& path);

// A lower-case word, with at most one apostrophe inside it ("don't").
bool IsWord(std::string_view text);
std::string AsciiLower(std::string_view text);
bool IsLower(char c);
bool IsLetter(char c);
bool IsSpace(char c);

std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::string_view> SplitSpace(std::string_view text);
std::string_view Strip(std::string_view text, bool (*cut)(char));
std::string ReplaceAll(std::string text, std::string_view from);  // removes every `from`

}  // namespace cluewright::lexicon_maker
