/*
 * Tells a clue printed as one long run or in equal groups from one with ordinary words, and strips
 * a clue to its letters. GroupLengths measures the runs of letters, and HasNoWordBreaks decides
 * from those lengths alone. RunningLetters works apart from them and skips what is no cipher
 * letter instead of giving up on the clue.
 */
#include "unbroken_clue.h"

#include "letters.h"

namespace cluewright::solver {
namespace {

bool IsBreak(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The lengths of the clue's runs of letters between breaks; empty when anything else is there.
std::vector<std::size_t> GroupLengths(std::u16string_view clue) {
  std::vector<std::size_t> groups;
  std::size_t run = 0;
  for (char16_t c : clue) {
    if (IsBreak(c)) {
      if (run > 0) groups.push_back(run);
      run = 0;
    } else if (CipherLetter(c) >= 0) {
      ++run;
    } else {
      return {};
    }
  }
  if (run > 0) groups.push_back(run);
  return groups;
}

}  // namespace

bool HasNoWordBreaks(std::u16string_view clue) {
  const std::vector<std::size_t> groups = GroupLengths(clue);
  if (groups.size() == 1) return groups[0] >= kUnbrokenRunLetters;
  if (groups.empty()) return false;
  const std::size_t size = groups[0];
  for (std::size_t i = 1; i + 1 < groups.size(); ++i) {
    if (groups[i] != size) return false;
  }
  // A shorter last group does not count as whole: groups of 5, 5, 5, 5, 3 leave four whole ones
  // and pass, while 5, 5, 5, 3 leave three and fail.
  const std::size_t whole = groups.size() - (groups.back() < size ? 1 : 0);
  return size >= kMinGroupLetters && groups.back() <= size && whole >= kMinGroups;
}

std::vector<std::int8_t> RunningLetters(std::u16string_view clue) {
  std::vector<std::int8_t> letters;
  for (char16_t c : clue) {
    if (const int letter = CipherLetter(c); letter >= 0) {
      letters.push_back(static_cast<std::int8_t>(letter));
    }
  }
  return letters;
}

}  // namespace cluewright::solver
