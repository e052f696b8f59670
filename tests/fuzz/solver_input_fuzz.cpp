// What the solver reads from outside: clue bytes as UTF-8, hints, batch lines and the clue's
// words, and the word of --pattern. None may crash; valid UTF-8 comes back as the same bytes, and
// every hint or column handed back lies inside what was given.
#include "clue_words.h"
#include "fuzz_support.h"
#include "input.h"
#include "word_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cluewright::solver;
  const std::string_view bytes = cluewright::fuzz::Bytes(data, size);

  std::u16string text;
  const auto bad_byte = DecodeUtf8(bytes, text);
  if (bad_byte && *bad_byte > bytes.size()) __builtin_trap();
  if (!bad_byte && EncodeUtf8(text) != bytes) __builtin_trap();

  std::vector<Hint> hints;
  if (ParseHints(bytes, hints).empty()) {
    for (const Hint& hint : hints) {
      if (hint.cipher < 0 || hint.cipher > 25 || hint.plain < 0 || hint.plain > 25) {
        __builtin_trap();
      }
    }
  }

  BatchLine line;
  if (ParseBatchLine(bytes, line).empty()) {
    for (const std::string_view column : {line.id, line.letters, line.cipher, line.hint}) {
      if (!column.empty() && (column.data() < bytes.data() ||
                              column.data() + column.size() > bytes.data() + bytes.size())) {
        __builtin_trap();
      }
    }
  }

  const std::u16string_view pattern_word = PatternWord(text);
  if (pattern_word.data() < text.data() ||
      pattern_word.data() + pattern_word.size() > text.data() + text.size()) {
    __builtin_trap();
  }
  CheckPatternWord(pattern_word);

  const ClueWords words = SplitClue(text, 40);
  for (const ClueToken& token : words.tokens) {
    if (token.word < 0 || static_cast<std::size_t>(token.word) >= words.words.size()) {
      __builtin_trap();
    }
  }
  for (const auto& word : words.words) {
    if (word.empty() || word.size() > kMaxWordLength) __builtin_trap();
  }
  return 0;
}
