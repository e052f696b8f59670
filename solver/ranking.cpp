#include "ranking.h"

#include <algorithm>
#include <limits>

#include "context_beam.h"
#include "key_index.h"
#include "open_letters.h"
#include "polish.h"
#include "tuning.h"

namespace cluewright::solver {
namespace {

struct Scored {
  Key key;
  double score;
  bool all_in_dictionary;  // every letter comes from at least one dictionary word
  bool fits;               // some word is a dictionary word and every letter has a plain one
  std::uint32_t dictionary_letters;  // cipher letters that some dictionary word holds
};

class Ranking {
 public:
  Ranking(const LanguageModel& model, const PreparedClue& prepared, const Found& found,
          const Options& options)
      : model_(model),
        prepared_(prepared),
        found_(found),
        options_(options),
        open_(model, prepared.words, found.order, options.allow_self),
        index_of_(found.keys.size()) {}

  Result Rank();

 private:
  Scored ScoreKey(Key key) const;
  void JoinRanking(const std::vector<Key>& keys);
  void PolishBest();
  void AddOtherFills();
  bool Certain() const;
  Result Answers() const;

  const LanguageModel& model_;
  const PreparedClue& prepared_;
  const Found& found_;
  const Options& options_;
  const OpenLetters open_;
  std::vector<Scored> scored_;  // best first, each key once
  KeyIndex index_of_;           // where each key lies in scored_
};

Result Ranking::Rank() {
  // Keys that differed only in open letters may now be one.
  for (const ScoredKey& found : found_.keys) {
    Scored s = ScoreKey(found.key);
    if (!s.fits) continue;
    if (const std::uint32_t same = index_of_.Find(s.key); same == KeyIndex::kNone) {
      index_of_.Insert(s.key, static_cast<std::uint32_t>(scored_.size()));
      scored_.push_back(s);
    } else if (s.score > scored_[same].score) {
      scored_[same] = s;
    }
  }
  std::sort(scored_.begin(), scored_.end(),
            [](const Scored& a, const Scored& b) { return a.score > b.score; });
  // Spent only where the answer is in doubt: on the tune set it never overtook a certain one.
  const std::size_t tokens = prepared_.clue.tokens.size();
  if (tokens >= kTuning.context_beam_min_words && tokens <= kTuning.context_beam_max_words &&
      !Certain()) {
    JoinRanking(ContextBeam(model_, prepared_.clue, prepared_.words, prepared_.hinted));
  }
  PolishBest();
  AddOtherFills();
  return Answers();
}

Scored Ranking::ScoreKey(Key key) const {
  open_.Fill(key);
  const LanguageModel::TextScore text = model_.Score(prepared_.clue, key);
  std::uint32_t all_letters = 0;
  for (const CipherWord& w : prepared_.words) all_letters |= w.mask;
  return {key, text.score, (all_letters & ~text.dictionary_letters) == 0,
          text.complete && text.dictionary_letters != 0, text.dictionary_letters};
}

// Keys new to the ranking that fit the clue join it, and it stays best first.
void Ranking::JoinRanking(const std::vector<Key>& keys) {
  bool added = false;
  for (const Key& key : keys) {
    if (index_of_.Find(key) != KeyIndex::kNone) continue;
    const Scored s = ScoreKey(key);
    // Keys with open letters are filled as they are scored, and two may fill alike.
    if (!s.fits || index_of_.Find(s.key) != KeyIndex::kNone) continue;
    index_of_.Insert(s.key, static_cast<std::uint32_t>(scored_.size()));
    scored_.push_back(s);
    added = true;
  }
  if (added) {
    std::sort(scored_.begin(), scored_.end(),
              [](const Scored& a, const Scored& b) { return a.score > b.score; });
  }
}

// Climbs from the best keys (polish.h); the keys reached and their closest rivals join the
// ranking.
void Ranking::PolishBest() {
  const std::size_t count = prepared_.clue.tokens.size() < kTuning.polish_min_words
                                ? 0
                                : std::min(scored_.size(), kTuning.polish_keys);
  std::vector<Key> found;
  for (std::size_t i = 0; i < count; ++i) {
    const Polished p = Polish(model_, prepared_.clue, prepared_.words, scored_[i].key,
                              scored_[i].score, prepared_.hinted_letters, options_.allow_self);
    found.push_back(p.key);
    if (p.has_rival) found.push_back(p.rival);
  }
  JoinRanking(found);
}

// The best key's letters that only words outside the dictionary hold were filled by the
// letter model's likeliest letters; its next likeliest fills, one of those letters read
// otherwise or two traded, join the ranking too, so that the answers offer other readings of
// a made-up word (GLIMPROF, GLIMPROV for GLIMPROD).
void Ranking::AddOtherFills() {
  if (scored_.empty() || scored_[0].all_in_dictionary) return;
  const Key best = scored_[0].key;
  std::uint32_t open = 0;
  std::uint32_t used = 0;
  for (int c = 0; c < kLetters; ++c) {
    if (best[c] < 0) continue;
    used |= 1u << best[c];
    if (!(scored_[0].dictionary_letters >> c & 1) && !(prepared_.hinted_letters >> c & 1)) {
      open |= 1u << c;
    }
  }
  if (open == 0) return;
  JoinRanking(open_.LikeliestFills(OpenLetterMoves(best, open, used, options_.allow_self), open));
}

// The best answer leads the next by the margin its clue needs, and every letter of it comes
// from a dictionary word.
bool Ranking::Certain() const {
  if (scored_.empty()) return false;
  const double margin = scored_.size() > 1 ? scored_[0].score - scored_[1].score
                                           : std::numeric_limits<double>::infinity();
  const double needed = (prepared_.letter_count >= kTuning.long_letters ? kTuning.long_margin
                                                                        : kTuning.certain_margin) +
                        (found_.truncated ? kTuning.beam_extra : 0);
  return prepared_.varied && scored_[0].all_in_dictionary && margin >= needed;
}

Result Ranking::Answers() const {
  Result result;
  if (scored_.empty()) return result;
  result.certain = Certain();
  result.could_be_english = prepared_.varied;
  const std::size_t count = std::min<std::size_t>(scored_.size(), std::max(1, options_.top));
  for (std::size_t i = 0; i < count; ++i) {
    result.answers.push_back(
        {scored_[i].key, {}, scored_[i].score, scored_[i].dictionary_letters, {}});
  }
  return result;
}

}  // namespace

Result RankKeys(const LanguageModel& model, const PreparedClue& prepared, const Found& found,
                const Options& options) {
  return Ranking(model, prepared, found, options).Rank();
}

}  // namespace cluewright::solver
