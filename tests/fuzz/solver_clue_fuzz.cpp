// A whole solve of any short clue with any hints: it ends, and every answer keeps the hints,
// maps no letter to itself and reads as the clue rendered through its key.
#include "fuzz_support.h"
#include "solver.h"
#include "test_lexicon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::solver;
  std::string_view input = cluewright::fuzz::Bytes(data, size);
  const std::u16string clue = cluewright::fuzz::TakeText(input, 160);
  Options options;
  options.top = 3;
  if (!ParseHints(input, options.hints).empty()) options.hints.clear();
  if (!CheckHints(clue, options).empty()) return 0;

  static const Solver solver(cluewright::test::TestLexicon());
  const Result result = solver.Solve(clue, options);
  for (const Answer& answer : result.answers) {
    for (const Hint& hint : options.hints) {
      if (answer.key[hint.cipher] != hint.plain) __builtin_trap();
    }
    for (int letter = 0; letter < 26; ++letter) {
      if (answer.key[letter] == letter) __builtin_trap();
    }
    if (answer.text != RenderAnswer(clue, answer.key)) __builtin_trap();
  }
  return 0;
}
