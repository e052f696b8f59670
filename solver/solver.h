#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input.h"
#include "key.h"
#include "lexicon.h"

namespace cluewright::solver {

class CandidateTable;

struct Options {
  std::vector<Hint> hints;
  bool allow_self = false;
  int top = 1;
  // Read the clue as printed without word breaks, whatever its layout.
  bool no_breaks = false;
};

struct Answer {
  Key key{};
  std::u16string text;  // the clue rendered through the key, as the window shows it
  double score = 0;     // natural log of the answer's probability under the language model
  // Cipher letters that some dictionary word of the answer holds, by the language model's own
  // reading (possessives and old verb endings count).
  std::uint32_t dictionary_letters = 0;
  // A clue without word breaks: the answer's letters split into the words it reads as.
  std::u16string words;
};

struct Result {
  std::vector<Answer> answers;  // best first, distinct; empty when no answer fits the hints
  bool certain = false;
  // False for a clue plainly no English (a letter or a few repeated): its answers fit words, but
  // nothing about them is sure.
  bool could_be_english = true;
};

// An error message for hints that cannot hold for this clue, empty when they are usable.
std::string CheckHints(std::u16string_view clue, const Options& options);

// The clue rendered through a key by the puzzle model, exactly as the solution box shows it.
std::u16string RenderAnswer(std::u16string_view clue, const Key& key);

// How an answer is found: the clue's words (clue_words.h) get their dictionary readings by letter
// pattern (candidates.h); a search over those readings, most constrained word first, collects
// the keys that score best on single-word frequencies, exhaustively above a falling score floor
// or, when that runs out of work, with a beam; the language model (language_model.h) then ranks
// the keys again with word pairs and word classes, and the lead of the best over the second
// decides "certain".
//
// A clue printed without word breaks (unbroken_clue.h), or any clue with Options::no_breaks, is
// solved by the letters alone instead (unbroken_solve.h).
//
// The dictionary readings of each word pattern are kept for the Solver's life, so the clues of a
// batch solved by one Solver pay for a pattern once. Solve may run on several threads at once.
class Solver {
 public:
  explicit Solver(const Lexicon& lexicon);

  // Expects hints that passed CheckHints.
  Result Solve(std::u16string_view clue, const Options& options) const;

 private:
  std::shared_ptr<CandidateTable> table_;
};

}  // namespace cluewright::solver
