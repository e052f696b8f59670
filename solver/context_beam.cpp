#include "context_beam.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "tuning.h"

namespace cluewright::solver {
namespace {

struct State {
  Mapping map;
  double score = 0;
  LanguageModel::Context context;
};

bool AllPlaced(const State& state, const CipherWord& w) {
  return std::all_of(w.distinct.begin(), w.distinct.end(),
                     [&](std::int8_t c) { return state.map.to_plain[c] >= 0; });
}

// The candidates of `w` worth a fit test under `state`, best first: the smallest group of a
// placed letter; with none placed yet, every candidate.
class Scan {
 public:
  Scan(const State& state, const CipherWord& w, const LetterGroups& groups)
      : group_(groups.Smallest([&](std::size_t j) { return state.map.to_plain[w.distinct[j]]; })),
        size_(group_ ? group_->size() : w.log_prob.size()) {}
  std::size_t size() const { return size_; }
  std::uint32_t operator[](std::size_t n) const {
    return group_ ? (*group_)[n] : static_cast<std::uint32_t>(n);
  }

 private:
  std::optional<std::span<const std::uint32_t>> group_;
  std::size_t size_;
};

// The children of `state` at clue word `token`: its `branch` likeliest fitting readings alone,
// each scored in context, and the word read outside the dictionary with its open letters left open.
void Expand(const LanguageModel& model, const ClueToken& token, const CipherWord& w,
            const LetterGroups& groups, const State& state, std::size_t branch,
            std::vector<State>& next) {
  bool in_dictionary = false;
  if (AllPlaced(state, w)) {
    State child = state;
    child.score += model.NextWord(
        child.context, token, LanguageModel::PlainOf(w.cipher, state.map.to_plain), in_dictionary);
    next.push_back(child);
    return;
  }
  const Scan scanned(state, w, groups);
  const std::size_t end = std::min(scanned.size(), branch * kTuning.context_beam_scan);
  std::size_t children = 0;
  for (std::size_t n = 0; n < end && children < branch; ++n) {
    const std::uint32_t i = scanned[n];
    if (w.log_prob[i] <= w.outside) break;
    if (!state.map.Fits(w, i)) continue;
    ++children;
    State child = state;
    child.map.Place(w, i);
    child.score += model.NextWord(
        child.context, token, LanguageModel::PlainOf(w.cipher, child.map.to_plain), in_dictionary);
    next.push_back(child);
  }
  // Scored as the search guesses such a word; reading it moves the context past it.
  State outside = state;
  model.NextWord(outside.context, token, LanguageModel::PlainOf(w.cipher, state.map.to_plain),
                 in_dictionary);
  outside.score += w.outside;
  next.push_back(outside);
}

}  // namespace

std::vector<Key> ContextBeam(const LanguageModel& model, const ClueWords& clue,
                             const std::vector<CipherWord>& words, const Mapping& start) {
  std::vector<LetterGroups> groups(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const CipherWord& w = words[i];
    groups[i].Build(w.plain.data(), w.log_prob.size(), w.distinct.size());
  }
  std::vector<State> beam{{start, 0, model.SentenceStart()}};
  std::vector<State> next;
  for (const ClueToken& token : clue.tokens) {
    next.clear();
    // A narrow beam (the first words) gives each key more children.
    const std::size_t branch =
        std::max(kTuning.context_beam_branch, kTuning.context_beam_width / beam.size());
    for (const State& state : beam) {
      Expand(model, token, words[token.word], groups[token.word], state, branch, next);
    }
    const std::size_t keep = std::min(next.size(), kTuning.context_beam_width);
    std::partial_sort(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(keep), next.end(),
                      [](const State& a, const State& b) { return a.score > b.score; });
    next.resize(keep);
    std::swap(beam, next);
  }
  std::vector<Key> keys;
  for (std::size_t i = 0; i < beam.size() && i < kTuning.context_beam_keys; ++i) {
    keys.push_back(beam[i].map.to_plain);
  }
  return keys;
}

}  // namespace cluewright::solver
