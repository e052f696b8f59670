#include "unbroken_solve.h"

#include <algorithm>

#include "language_model.h"
#include "unbroken_climb.h"
#include "unbroken_clue.h"
#include "unbroken_polish.h"
#include "word_split.h"

namespace cluewright::solver {
namespace {

// Keys the letter model's climbs give the word model to judge, and how many of the best of them
// are climbed again by their words.
constexpr std::size_t kClimbedKeys = 24;
constexpr std::size_t kPolishedKeys = 8;
// The best reading's rivals one swap away, the letter model's likeliest: they also find better
// readings (tune set, solved_50-99 0.752 to 0.800, solved_100-160 0.935 to 0.956).
constexpr std::size_t kRivalKeys = 40;
// The best answer is certain when every stretch of it is a dictionary word and it leads the
// next reading by this much under the whole model (nats). Tune set: 8 let in wrong certain answers
// (precision 0.984), 14 one in 160 (0.994); 20 and 30 none.
constexpr double kUnbrokenCertainMargin = 20.0;

struct Reading {
  Key key{};
  WordSplit split;
  double score = 0;
  bool complete = false;
};

// The cipher letters in the split's words, as a clue the language model reads.
std::u16string SplitClueText(std::span<const std::int8_t> letters, const WordSplit& split) {
  std::u16string text;
  std::size_t start = 0;
  for (std::size_t end : split.ends) {
    if (!text.empty()) text += u' ';
    for (std::size_t i = start; i < end; ++i) text += static_cast<char16_t>(u'A' + letters[i]);
    start = end;
  }
  return text;
}

std::u16string PlainWords(std::span<const std::int8_t> letters, const Key& key,
                          const WordSplit& split) {
  std::u16string text;
  std::size_t start = 0;
  for (std::size_t end : split.ends) {
    if (!text.empty()) text += u' ';
    for (std::size_t i = start; i < end; ++i) {
      text += static_cast<char16_t>(u'A' + key[letters[i]]);
    }
    start = end;
  }
  return text;
}

Reading Read(const Lexicon& lexicon, const LanguageModel& model,
             std::span<const std::int8_t> letters, const Key& key) {
  Reading r;
  r.key = key;
  std::vector<std::int8_t> plain(letters.size());
  for (std::size_t i = 0; i < letters.size(); ++i) plain[i] = key[letters[i]];
  r.split = SplitIntoWords(lexicon, model, plain);
  const std::u16string words = SplitClueText(letters, r.split);
  const LanguageModel::TextScore text = model.Score(SplitClue(words, kScoredTokens), key);
  r.score = text.score;
  r.complete = text.complete;
  return r;
}

}  // namespace

Result SolveUnbroken(const Lexicon& lexicon, std::u16string_view clue, const Options& options) {
  const std::vector<std::int8_t> letters = RunningLetters(clue);
  const std::vector<ClimbedKey> climbed =
      ClimbUnbrokenKeys(lexicon, letters, options.hints, options.allow_self, kClimbedKeys);
  const LanguageModel model(lexicon);
  std::vector<Key> keys;
  for (const ClimbedKey& c : climbed) keys.push_back(c.key);
  std::uint32_t fixed = 0;
  for (const Hint& h : options.hints) fixed |= 1u << h.cipher;
  for (std::size_t i = 0; i < std::min(kPolishedKeys, climbed.size()); ++i) {
    const Key polished =
        PolishByWords(lexicon, model, letters, climbed[i].key, fixed, options.allow_self);
    if (std::find(keys.begin(), keys.end(), polished) == keys.end()) keys.push_back(polished);
  }
  std::vector<Reading> readings;
  for (const Key& key : keys) readings.push_back(Read(lexicon, model, letters, key));
  auto best_first = [](const Reading& a, const Reading& b) { return a.score > b.score; };
  std::stable_sort(readings.begin(), readings.end(), best_first);
  // The best reading's close rivals join, so that its lead is over them too.
  if (!readings.empty()) {
    for (const Key& key :
         NearKeys(lexicon, letters, readings[0].key, fixed, options.allow_self, kRivalKeys)) {
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
      keys.push_back(key);
      readings.push_back(Read(lexicon, model, letters, key));
    }
    std::stable_sort(readings.begin(), readings.end(), best_first);
  }
  Result result;
  const std::size_t count = std::min<std::size_t>(readings.size(), std::max(1, options.top));
  for (std::size_t i = 0; i < count; ++i) {
    Answer a;
    a.key = readings[i].key;
    a.text = RenderAnswer(clue, a.key);
    a.words = PlainWords(letters, a.key, readings[i].split);
    a.score = readings[i].score;
    // Reveal trusts only letters of a reading that is dictionary words throughout.
    a.dictionary_letters = readings[i].split.all_words ? ClueLetters(clue) : 0;
    result.answers.push_back(std::move(a));
  }
  result.certain =
      !readings.empty() && readings[0].split.all_words && readings[0].complete &&
      (readings.size() == 1 || readings[0].score - readings[1].score >= kUnbrokenCertainMargin);
  return result;
}

}  // namespace cluewright::solver
