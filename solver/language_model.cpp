/*
 * Weighs how likely a decoded clue is as English, in natural-log probabilities. Score decodes each
 * token with PlainOf and hands the text to NextWord, which looks for a dictionary word, bare or
 * with an ending, and mixes its pair counts with the trigram model; other text goes to
 * LetterScore. A Context carries what was just read from one step to the next, so tokens must be
 * scored in reading order. WordLogProb and TrigramLogProb write their memos although they are
 * const.
 */
#include "language_model.h"

#include <algorithm>
#include <cmath>

namespace cluewright::solver {
namespace {

// log((1 - share) * e^a + share * e^b), without leaving the range of a double.
double MixedLogProb(double a, double b, double share) {
  // Taking out the larger exponent makes one of the terms e^0 = 1. With a = -800 and b = -801, e^a
  // and e^b would both underflow to 0 and the log would be minus infinity.
  const double top = std::max(a, b);
  return top + std::log((1 - share) * std::exp(a - top) + share * std::exp(b - top));
}

}  // namespace

// The word's share of text (spoken and written mixed), times how much likelier the Brown corpus
// finds it after `prev` than anywhere: its pair estimate over its own single-word share there. The
// two corpora differ in what is common, so only the lift is taken from Brown, never its absolute
// counts. The pair estimate is absolute discounting down to the word's Brown share scaled by the
// pair's word classes; a word the Brown corpus lacks keeps the classes' lift alone. A pair never
// seen counts against the word only as far as Brown was likely to show it: with e^-E the chance of
// seeing an independent pair E times expected zero times, that share of the estimate is the
// classes' lift alone.
double LanguageModel::WordLogProb(std::uint32_t prev, bool context, std::uint32_t id) const {
  const std::uint32_t h = (prev * 0x9E3779B1u) ^ (id * 0x85EBCA77u) ^ (context ? 0x5Bu : 0u);
  // The modulo keeps only the low eight bits, so the high half is folded in first. Different
  // arguments can share a slot, hence the full comparison below; a clash only costs a new
  // computation. `id` must be a real word, since kNoWord marks an empty slot.
  WordMemo& memo = word_memo_[(h ^ (h >> 16)) % kMemoSlots];
  if (memo.id == id && memo.prev == prev && memo.context == context) return memo.log_prob;
  const double log_prob = ComputeWordLogProb(prev, context, id);
  memo = {prev, id, context, log_prob};
  return log_prob;
}

double LanguageModel::TrigramLogProb(const TrigramModel& trigrams, std::uint32_t h1,
                                     std::uint32_t h2, std::uint32_t word) const {
  const std::uint32_t h = (h1 * 0x9E3779B1u) ^ (h2 * 0x85EBCA77u) ^ (word * 0xC2B2AE3Du);
  TrigramMemo& memo = trigram_memo_[(h ^ (h >> 16)) % kMemoSlots];
  if (memo.word == word && memo.h1 == h1 && memo.h2 == h2) return memo.log_prob;
  const double log_prob = trigrams.LogProb(h1, h2, word);
  memo = {h1, h2, word, log_prob};
  return log_prob;
}

double LanguageModel::ComputeWordLogProb(std::uint32_t prev, bool context, std::uint32_t id) const {
  const double brown_single = (lexicon_.ContextCount(id) + kTuning.brown_smoothing) /
                              static_cast<double>(lexicon_.PairTotal());
  const double single =
      kTuning.spoken_share * std::exp(static_cast<double>(lexicon_.word(id).log_prob)) +
      (1 - kTuning.spoken_share) * brown_single;
  if (!context) return std::log(single);
  const double by_class = std::pow(lexicon_.ClassRatio(prev, id), kTuning.class_weight);
  const std::uint32_t total = lexicon_.ContextCount(prev);
  // With no pairs after `prev` the lift below would divide by zero, so the classes decide alone.
  if (total == 0) return std::log(single * by_class);
  const double pair = lexicon_.PairCount(prev, id);
  const double types = lexicon_.ContextTypes(prev);
  // ContextCount counts the pairs that `id` begins, while `pair` counts times it comes second;
  // taking the larger keeps this share from falling below the pair's own.
  const double brown =
      (std::max<double>(lexicon_.ContextCount(id), pair) + kTuning.brown_smoothing) /
      static_cast<double>(lexicon_.PairTotal());
  // For example, with a discount of 0.75, pair 3, brown 0.001, 40 types, by_class 1.5 and total
  // 100, this is (2250 + 45) / 100 = 22.95.
  const double lift = (std::max(pair - kTuning.pair_discount, 0.0) / brown +
                       kTuning.pair_discount * types * by_class) /
                      total;
  const double mixed = kTuning.pair_weight * lift + (1 - kTuning.pair_weight) * by_class;
  if (pair > 0) return std::log(single * mixed);
  // If `prev` has 1000 pairs and the word a share of 0.002, E is 2: e^-2, about 0.14, goes to the
  // classes alone and 0.86 to the mixture.
  const double unseen_by_chance = std::exp(-static_cast<double>(total) * brown);
  return std::log(single * (unseen_by_chance * by_class + (1 - unseen_by_chance) * mixed));
}

std::uint32_t LanguageModel::TrigramId(std::uint32_t id, const Ending* ending) const {
  const TrigramModel* trigrams = lexicon_.trigrams();
  if (trigrams == nullptr) return TrigramModel::kNoContext;
  // A possessive has a trigram id of its own; the old verb forms count as unknown even when the
  // word before the ending is known.
  if (ending != nullptr) {
    if (ending->tail != "'s") return TrigramModel::kNoContext;
    id = trigrams->possessive(id);
  }
  return trigrams->Knows(id) ? id : TrigramModel::kNoContext;
}

double LanguageModel::AloneLogProb(std::uint32_t id, const Ending* ending) const {
  const double counts = WordLogProb(Lexicon::kNoWord, false, id) + (ending ? ending->cost : 0);
  const TrigramModel* trigrams = lexicon_.trigrams();
  if (trigrams == nullptr) return counts;
  const std::uint32_t known = TrigramId(id, ending);
  if (known == TrigramModel::kNoContext) return counts - kTuning.unknown_to_trigrams;
  const double alone = trigrams->LogProb(TrigramModel::kNoContext, TrigramModel::kNoContext, known);
  return (1 - kTuning.trigram_weight) * counts + kTuning.trigram_weight * alone;
}

std::uint32_t LanguageModel::WordBefore(std::string_view text, const Ending& ending) const {
  if (text.size() < ending.tail.size() + 2 || !text.ends_with(ending.tail)) return Lexicon::kNoWord;
  const std::string_view word = text.substr(0, text.size() - ending.tail.size());
  // Without this, "tenth" would pass as "ten" with the tail "th".
  if (ending.after_e && !word.ends_with('e')) return Lexicon::kNoWord;
  return lexicon_.Find(word);
}

bool LanguageModel::InDictionary(std::string_view text) const {
  if (lexicon_.Find(text) != Lexicon::kNoWord) return true;
  for (const Ending& ending : kEndings) {
    if (WordBefore(text, ending) != Lexicon::kNoWord) return true;
  }
  return false;
}

bool LanguageModel::IsCommonWord(std::string_view text) const {
  const auto common = [&](std::uint32_t id) {
    return id != Lexicon::kNoWord && lexicon_.word(id).log_prob >= kCommonLogProb;
  };
  if (common(lexicon_.Find(text))) return true;
  // A rare word does not settle it: the endings are still tried, and a common word before one of
  // them is enough.
  return std::any_of(std::begin(kEndings), std::end(kEndings),
                     [&](const Ending& ending) { return common(WordBefore(text, ending)); });
}

double LanguageModel::LetterScore(std::string_view text) const {
  int a = 0, b = 0, c = 0;  // 0 is the word boundary, -1 a letter not known yet
  double sum = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // Skipped without moving the window, so "don't" scores as "dont".
    if (i < text.size() && text[i] == '\'') continue;
    const int next = i == text.size() ? 0 : text[i] == '?' ? -1 : text[i] - 'a' + 1;
    // An unknown letter stays in the window for three more steps: of "a?b" just the first group,
    // "a" after three boundaries, is summed.
    if (next >= 0 && a >= 0 && b >= 0 && c >= 0) sum += lexicon_.LetterLogProb(a, b, c, next);
    a = b, b = c, c = next;
  }
  return sum;
}

std::string LanguageModel::PlainOf(const std::vector<std::int8_t>& cipher,
                                   const std::array<std::int8_t, 26>& plain_of) {
  // Sized once and filled in place: the ranking reads every word of every key.
  std::string text(cipher.size(), '?');
  for (std::size_t i = 0; i < cipher.size(); ++i) {
    const std::int8_t c = cipher[i];
    if (c == kApostrophe) {
      text[i] = '\'';
    } else if (plain_of[c] >= 0) {
      text[i] = static_cast<char>('a' + plain_of[c]);
    }
  }
  return text;
}

LanguageModel::Context LanguageModel::SentenceStart() const {
  Context context;
  if (const TrigramModel* trigrams = lexicon_.trigrams()) context.h2 = trigrams->sentence_start();
  return context;
}

double LanguageModel::NextWord(Context& context, const ClueToken& token, std::string_view text,
                               bool& in_dictionary) const {
  const TrigramModel* trigrams = lexicon_.trigrams();
  constexpr std::uint32_t kNone = TrigramModel::kNoContext;
  if (token.sentence_start) context = SentenceStart();
  std::uint32_t id = lexicon_.Find(text);
  const Ending* with = nullptr;
  if (id == Lexicon::kNoWord) {
    // The first ending that leaves a dictionary word wins, so "eth" is tried before "th".
    for (const Ending& ending : kEndings) {
      if ((id = WordBefore(text, ending)) != Lexicon::kNoWord) {
        with = &ending;
        break;
      }
    }
  }
  in_dictionary = id != Lexicon::kNoWord;
  double log_prob;
  if (id != Lexicon::kNoWord) {
    log_prob = WordLogProb(context.prev, context.counts_context, id) + (with ? with->cost : 0);
    if (trigrams != nullptr) {
      const std::uint32_t known = TrigramId(id, with);
      if (known != kNone) {
        double context_log_prob = TrigramLogProb(*trigrams, context.h1, context.h2, known);
        if (token.clause_start && !token.sentence_start) {
          // The same word scored as if it opened a sentence. The two are blended as probabilities,
          // not logs, so a poor fit with the words before the clause cannot pull the result below
          // fresh + log(clause_restart).
          const double fresh = TrigramLogProb(*trigrams, kNone, trigrams->sentence_start(), known);
          context_log_prob = MixedLogProb(context_log_prob, fresh, kTuning.clause_restart);
        }
        log_prob =
            (1 - kTuning.trigram_weight) * log_prob + kTuning.trigram_weight * context_log_prob;
        context.h1 = context.h2, context.h2 = known;
      } else {
        log_prob -= kTuning.unknown_to_trigrams;
        // Neither slot may keep an older word, or the next word would be scored as if it followed
        // that one directly.
        context.h1 = kNone, context.h2 = kNone;
      }
    }
  } else {
    log_prob = kTuning.outside_word + LetterScore(text);
    context.h1 = kNone, context.h2 = kNone;
  }
  context.prev = id;
  // To the counts, kNoWord as `prev` means a sentence start; clearing this flag has the word after
  // an outside word scored alone instead.
  context.counts_context = id != Lexicon::kNoWord;
  return log_prob;
}

LanguageModel::TextScore LanguageModel::Score(const ClueWords& clue,
                                              const std::array<std::int8_t, 26>& plain_of) const {
  TextScore result;
  Context context = SentenceStart();
  for (const ClueToken& t : clue.tokens) {
    const std::vector<std::int8_t>& cipher = clue.words[t.word];
    const std::string text = PlainOf(cipher, plain_of);
    result.complete = result.complete && text.find('?') == std::string::npos;
    bool in_dictionary = false;
    result.score += NextWord(context, t, text, in_dictionary);
    if (in_dictionary) {
      for (std::int8_t c : cipher) {
        // One bit per cipher letter: letters 0 and 3 set 0b1001. A word still holding a '?' adds
        // none, as dictionary texts have no such character.
        if (c >= 0) result.dictionary_letters |= 1u << c;
      }
    }
  }
  return result;
}

}  // namespace cluewright::solver
