#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clue_words.h"
#include "lexicon.h"
#include "trigram_model.h"
#include "tuning.h"

namespace cluewright::solver {

// How likely a reading of the clue is: word frequencies, word pairs and word classes from the
// Brown corpus, and a letter model for words outside the dictionary. Log probabilities, natural.
class LanguageModel {
 public:
  // A dictionary word with an ending the dictionary lacks: the possessive X'S and old verb
  // forms (ASKETH, SHINETH), at a cost in log probability (tuning.h).
  struct Ending {
    std::string_view tail;
    bool after_e;  // the word must end in "e", which the tail follows (SHINE + TH)
    float cost;
  };
  static constexpr Ending kEndings[] = {{"'s", false, kTuning.possessive_cost},
                                        {"eth", false, kTuning.old_verb_cost},
                                        {"th", true, kTuning.old_verb_cost}};
  // The dictionary word that `text` extends with `ending`, or Lexicon::kNoWord.
  std::uint32_t WordBefore(std::string_view text, const Ending& ending) const;

  explicit LanguageModel(const Lexicon& lexicon) : lexicon_(lexicon) {}

  // The word after `prev` (Lexicon::kNoWord at a sentence's start); without context, alone. By
  // the subtitle and Brown counts only. The last few answers are kept (Memo).
  double WordLogProb(std::uint32_t prev, bool context, std::uint32_t id) const;

  // The word alone as the whole model weighs it, the trigram model's share included: what the
  // search orders and bounds readings by. With an ending, `id` is the word before it.
  double AloneLogProb(std::uint32_t id, const Ending* ending = nullptr) const;

  // Whether a lower-case word is a dictionary word, with an ending or without.
  bool InDictionary(std::string_view text) const;

  // Whether a lower-case word is a common dictionary word (with an ending, its word before it):
  // one seen at least about once in nine million words of running text. A letter misread off a
  // picture turns a word into a rare one ("manto", "oo") far oftener than into a common one.
  static constexpr float kCommonLogProb = -16.0F;
  bool IsCommonWord(std::string_view text) const;

  // Letter-model log probability of a lower-case word; '?' marks a letter not known yet, and
  // the letter groups that hold one are left out.
  double LetterScore(std::string_view text) const;

  struct TextScore {
    double score = 0;
    std::uint32_t dictionary_letters = 0;  // cipher letters held by some dictionary word
    bool complete = true;                  // every letter has a plain letter
  };
  // The whole clue read through `plain_of` (per cipher letter, -1 where unknown): each word by
  // the counts (WordLogProb) and by the trigram model, mixed in log space. A sentence starts the
  // trigram history afresh; a clause's first word is partly scored as if it did.
  TextScore Score(const ClueWords& clue, const std::array<std::int8_t, 26>& plain_of) const;

  // Where a reading of the clue has got to: the word before the next, as the counts use it, and
  // the trigram model's two words of history (TrigramModel::kNoContext where it has none to use).
  struct Context {
    std::uint32_t prev = Lexicon::kNoWord;
    bool counts_context = true;
    std::uint32_t h1 = TrigramModel::kNoContext;
    std::uint32_t h2 = TrigramModel::kNoContext;
  };
  // The context of a clue's first word.
  Context SentenceStart() const;
  // The log probability of clue word `token` read as `text` (lower case) after `context`, which
  // then moves past it: one step of Score.
  double NextWord(Context& context, const ClueToken& token, std::string_view text,
                  bool& in_dictionary) const;

  // A clue word read through `plain_of`, lower case, '?' where unknown.
  static std::string PlainOf(const std::vector<std::int8_t>& cipher,
                             const std::array<std::int8_t, 26>& plain_of);

 private:
  // The trigram model's id of the word (`id` with `ending`), or kNoContext when it lacks it.
  std::uint32_t TrigramId(std::uint32_t id, const Ending* ending) const;

  double ComputeWordLogProb(std::uint32_t prev, bool context, std::uint32_t id) const;
  // TrigramModel::LogProb, its last few answers kept.
  double TrigramLogProb(const TrigramModel& trigrams, std::uint32_t h1, std::uint32_t h2,
                        std::uint32_t word) const;

  const Lexicon& lexicon_;

  // The ranking scores a clue's keys one after another, and keys that share a reading of the
  // first words score them in the same context again: so the last answers of the word and the
  // trigram scores are kept, each in the slot its arguments hash to. The answers are those
  // computed anew. This makes a LanguageModel one thread's.
  struct WordMemo {
    std::uint32_t prev = 0;
    std::uint32_t id = Lexicon::kNoWord;  // no entry
    bool context = false;
    double log_prob = 0;
  };
  struct TrigramMemo {
    std::uint32_t h1 = 0;
    std::uint32_t h2 = 0;
    std::uint32_t word = 0xFFFFFFFFu;  // no entry: a word the trigram model lacks
    double log_prob = 0;
  };
  static constexpr std::size_t kMemoSlots = 256;
  mutable std::array<WordMemo, kMemoSlots> word_memo_{};
  mutable std::array<TrigramMemo, kMemoSlots> trigram_memo_{};
};

}  // namespace cluewright::solver
