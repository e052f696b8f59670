/*
 * Checks hints against a clue, then turns the clue into ranked answers with their texts. Solve
 * sends a clue without word breaks down a route of its own; for others it prepares the words,
 * searches for keys and ranks them, each step feeding the next. RankKeys leaves the texts empty,
 * so Solve renders them last, from keys cut down to the clue's letters.
 */
#include "solver.h"

#include <array>

#include "candidates.h"
#include "field_puzzle_view.h"
#include "language_model.h"
#include "prepared_clue.h"
#include "ranking.h"
#include "search.h"
#include "unbroken_clue.h"
#include "unbroken_solve.h"

namespace cluewright::solver {

std::string CheckHints(std::u16string_view clue, const Options& options) {
  const std::uint32_t letters = ClueLetters(clue);
  std::array<int, kLetters> plain_of;
  std::array<int, kLetters> cipher_of;
  // -1 marks a letter no hint has claimed yet, since 0 already means A.
  plain_of.fill(-1);
  cipher_of.fill(-1);
  auto name = [](int cipher, int plain) {
    return std::string{static_cast<char>('A' + cipher), '=', static_cast<char>('A' + plain)};
  };
  for (const Hint& h : options.hints) {
    if (!(letters >> h.cipher & 1)) {
      return "hint " + name(h.cipher, h.plain) + ": the clue has no letter " +
             static_cast<char>('A' + h.cipher);
    }
    if (h.cipher == h.plain && !options.allow_self) {
      return "hint " + name(h.cipher, h.plain) +
             ": a letter cannot stand for itself (use --allow-self to permit it)";
    }
    // An exact repeat of a hint passes both checks. After Q=E, a hint Q=T stops here, while X=E
    // stops at the next check, as E is already held by Q.
    if (plain_of[h.cipher] >= 0 && plain_of[h.cipher] != h.plain) {
      return "hints " + name(h.cipher, plain_of[h.cipher]) + " and " + name(h.cipher, h.plain) +
             " contradict each other";
    }
    if (cipher_of[h.plain] >= 0 && cipher_of[h.plain] != h.cipher) {
      return "hints " + name(cipher_of[h.plain], h.plain) + " and " + name(h.cipher, h.plain) +
             " contradict each other";
    }
    plain_of[h.cipher] = h.plain;
    cipher_of[h.plain] = h.cipher;
  }
  return {};
}

std::u16string RenderAnswer(std::u16string_view clue, const Key& key) {
  FieldPuzzleView view;
  // Guesses first, all at once, then the clue: two renders, the first of an empty clue.
  std::array<std::u16string, kLetters> guesses;
  for (int i = 0; i < kLetters; ++i) {
    // A letter the key leaves at -1 keeps an empty guess.
    if (key[i] >= 0) guesses[i].assign(1, static_cast<char16_t>(u'A' + key[i]));
  }
  view.SetLetterTexts(guesses);
  view.SetClueText(std::u16string(clue));
  return view.solution();
}

Solver::Solver(const Lexicon& lexicon) : table_(std::make_shared<CandidateTable>(lexicon)) {}

Result Solver::Solve(std::u16string_view clue, const Options& options) const {
  if (options.no_breaks || HasNoWordBreaks(clue)) {
    return SolveUnbroken(table_->lexicon(), clue, options);
  }
  const PreparedClue prepared = PrepareForSearch(*table_, clue, options.hints, options.allow_self);
  // With no words to search, the result has no answers and is not certain.
  if (prepared.words.empty()) return {};
  const LanguageModel model(table_->lexicon());
  Result result = RankKeys(model, prepared, SearchKeys(prepared), options);
  const std::uint32_t letters = ClueLetters(clue);
  for (Answer& a : result.answers) {
    for (int i = 0; i < kLetters; ++i) {
      // Must come before rendering, which takes every entry of 0 or more as a guess.
      if (!(letters >> i & 1)) a.key[i] = -1;
    }
    a.text = RenderAnswer(clue, a.key);
  }
  return result;
}

}  // namespace cluewright::solver
