// Any text read as a clue without word breaks: the layout test agrees with what it says (only
// letters and breaks, equal groups or one long run), and a solve of it by its letters alone ends
// with answers that keep the hints, map no letter to itself, read as the clue rendered through
// their keys, and split into words of exactly the answer's letters.
#include "fuzz_support.h"
#include "letters.h"
#include "solver.h"
#include "test_lexicon.h"
#include "unbroken_clue.h"

namespace {

std::u16string LettersOf(std::u16string_view text) {
  std::u16string letters;
  for (char16_t c : text) {
    if (cluewright::CipherLetter(c) >= 0) letters += c;
  }
  return letters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::solver;
  std::string_view input = cluewright::fuzz::Bytes(data, size);
  const std::u16string clue = cluewright::fuzz::TakeText(input, 200);
  const std::vector<std::int8_t> letters = RunningLetters(clue);
  if (letters.size() != LettersOf(clue).size()) __builtin_trap();
  if (HasNoWordBreaks(clue)) {
    if (letters.empty()) __builtin_trap();
    for (char16_t c : clue) {
      const bool is_break = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
      if (!is_break && cluewright::CipherLetter(c) < 0) __builtin_trap();
    }
  }
  Options options;
  options.top = 3;
  options.no_breaks = true;
  if (!ParseHints(input, options.hints).empty()) options.hints.clear();
  if (!CheckHints(clue, options).empty()) return 0;

  static const Solver solver(cluewright::test::TestLexicon());
  for (const Answer& answer : solver.Solve(clue, options).answers) {
    for (const Hint& hint : options.hints) {
      if (answer.key[hint.cipher] != hint.plain) __builtin_trap();
    }
    for (int letter = 0; letter < 26; ++letter) {
      if (answer.key[letter] == letter) __builtin_trap();
    }
    if (answer.text != RenderAnswer(clue, answer.key)) __builtin_trap();
    if (LettersOf(answer.words) != LettersOf(answer.text)) __builtin_trap();
  }
  return 0;
}
