/*
 * Builds the wording shared by the modes: size refusals, counted nouns and letter pairs.
 */
#include "messages.h"

#include "puzzle_file.h"

namespace cluewright::cli {

std::string ClueTooLong() {
  // Shifting by 20 gives whole MiB and drops any remainder.
  return "the clue is longer than " + std::to_string(kMaxClueBytes >> 20) + " MiB";
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

std::string LetterText(const solver::Hint& letter) {
  return {static_cast<char>('A' + letter.cipher), '=', static_cast<char>('a' + letter.plain)};
}

}  // namespace cluewright::cli
