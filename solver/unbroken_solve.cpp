#include "unbroken_solve.h"

#include <algorithm>

#include "language_model.h"
#include "unbroken_climb.h"
#include "unbroken_clue.h"
#include "word_split.h"

namespace cluewright::solver {
namespace {

// Keys the letter model's climbs give the word model to judge.
constexpr std::size_t kClimbedKeys = 24;
// The best answer is certain when every stretch of it is a dictionary word and it leads the
// next reading by this much under the whole model (nats).
constexpr double kUnbrokenCertainMargin = 8.0;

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
  std::vector<Reading> readings;
  for (const ClimbedKey& c : climbed) readings.push_back(Read(lexicon, model, letters, c.key));
  std::stable_sort(readings.begin(), readings.end(),
                   [](const Reading& a, const Reading& b) { return a.score > b.score; });
  Result result;
  const std::size_t count = std::min<std::size_t>(readings.size(), std::max(1, options.top));
  for (std::size_t i = 0; i < count; ++i) {
    Answer a;
    a.key = readings[i].key;
    a.text = RenderAnswer(clue, a.key);
    a.words = PlainWords(letters, a.key, readings[i].split);
    a.score = readings[i].score;
    a.dictionary_letters = ClueLetters(clue);
    result.answers.push_back(std::move(a));
  }
  result.certain =
      !readings.empty() && readings[0].split.all_words && readings[0].complete &&
      (readings.size() == 1 || readings[0].score - readings[1].score >= kUnbrokenCertainMargin);
  return result;
}

}  // namespace cluewright::solver
