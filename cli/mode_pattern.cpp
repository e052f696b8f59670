/*
 * Lists dictionary words that share the letter pattern of a given word and fit the known letters.
 * PatternWord decodes and checks the word, KnownLetters adds a save's guesses to the hints, and
 * RunPattern looks the words up and prints one per line.
 */
#include <algorithm>
#include <ostream>

#include "letters.h"
#include "messages.h"
#include "modes.h"
#include "save_link.h"
#include "word_pattern.h"

namespace cluewright::cli {
namespace {

using solver::Hint;

constexpr int kPatternTop = 20;

std::u16string PatternWord(const std::string& given, const solver::Options& options) {
  std::u16string text;
  // Decoding comes first, since the later checks work on UTF-16 text; the zero-based offset is
  // reported counting from one.
  if (const auto bad = solver::DecodeUtf8(given, text)) {
    throw Stop{kBadUsage, "invalid UTF-8 at byte " + std::to_string(*bad + 1) + " of --pattern"};
  }
  std::u16string word(solver::PatternWord(text));
  if (std::string error = solver::CheckPatternWord(word); !error.empty()) {
    throw Stop{kBadUsage, error};
  }
  if (std::string error = solver::CheckHints(word, options); !error.empty()) {
    throw Stop{kBadUsage, error};
  }
  return word;
}

// The hints, then the save's guesses where the hints leave their letters open.
std::vector<Hint> KnownLetters(const Arguments& args, const textfile::SaveTarget& window_save) {
  if (!args.from_save) return args.options.hints;
  return WithGuesses(args.options.hints,
                     GuessesOf(LoadSavedPuzzle(SaveTargetFor(*args.from_save, window_save))));
}

}  // namespace

int RunPattern(const Arguments& args, Context& context) {
  // The word is checked before the save file is read or the word data asked for, so a bad pattern
  // is refused first.
  const std::u16string word = PatternWord(*args.pattern, args.options);
  const std::vector<Hint> known = KnownLetters(args, context.window_save);
  // The top in the options has a value even when the user gave none, so top_given decides whether
  // this mode's own default applies.
  const int top = args.top_given ? args.options.top : kPatternTop;
  const auto words = solver::WordsOfPattern(context.solver.Words(), word, known,
                                            args.options.allow_self, static_cast<std::size_t>(top));
  if (words.empty()) {
    // The message goes to standard error, leaving standard output empty for a script that reads
    // the words.
    context.io.err << kName << ": no dictionary word has this pattern"
                   << (known.empty() ? "" : " and fits the known letters") << '\n';
    return kNoAnswer;
  }
  for (const std::string& w : words) context.io.out << w << '\n';
  return kAnswered;
}

}  // namespace cluewright::cli
