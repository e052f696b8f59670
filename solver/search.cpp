#include "search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "tuning.h"

namespace cluewright::solver {
namespace {

// What every candidate of a word that fits the current key shares: its plain letters already in
// use are exactly those of its letters already placed.
struct Fit {
  std::uint32_t used;
  std::uint32_t expected;
};

// How a word's candidates are scanned for the first that fits the key.
struct WordScan {
  std::size_t inside = 0;     // candidates that score above a reading outside the dictionary
  std::uint64_t scanned = 0;  // candidates scanned one by one
  LetterGroups groups;        // of the candidates, once scanned often enough
};

// Scans of a word's candidates, as a multiple of their count, after which they are grouped.
constexpr std::uint64_t kGroupAfter = 8;

// The cipher letters a candidate placed that were open before it.
struct Placed {
  std::array<std::int8_t, kLetters> letters;
  int count = 0;
};

class Search {
 public:
  explicit Search(const PreparedClue& prepared);
  Found Run();

 private:
  struct BeamState {
    Mapping map;
    double score;     // of the words placed so far
    double estimate;  // plus the best the others can still reach
    std::vector<std::uint32_t> starts;
  };

  void Order();
  std::vector<ScoredKey> Deepen(double top);
  void Descend(std::size_t depth, double score);
  bool PlaceEach(std::size_t depth, double score, double rest);
  std::size_t FirstBelow(const CipherWord& w, double score, double rest, double threshold,
                         std::size_t from, std::size_t to) const;
  Placed PlaceOpen(const CipherWord& w, std::size_t candidate);
  void Unplace(const Placed& placed);
  void Beam();
  void ExpandBeam(std::size_t depth, const BeamState& state, int branch,
                  std::vector<BeamState>& next);
  void AddBeamChild(std::size_t depth, const BeamState& parent, double score,
                    std::vector<BeamState>& next);

  Fit FitOf(const CipherWord& w) const {
    Fit fit{map_.used, 0};
    for (const std::int8_t c : w.distinct) {
      if (map_.to_plain[c] >= 0) fit.expected |= 1u << map_.to_plain[c];
    }
    return fit;
  }
  bool Fits(const CipherWord& w, std::size_t candidate, const Fit& fit) const {
    return (w.plain_mask[candidate] & fit.used) == fit.expected && map_.Fits(w, candidate);
  }
  std::size_t NextFit(std::size_t wi, std::size_t from, std::size_t to, const Fit& fit);
  double BestReachable(std::size_t wi, std::uint32_t& start, std::size_t scan);
  double RestReachable(std::size_t depth, std::vector<std::uint32_t>& starts);
  double Threshold() const { return best_.Threshold(floor_); }

  const PreparedClue& prepared_;
  const std::vector<CipherWord>& words_;
  std::vector<WordScan> scans_;  // per word
  std::vector<int> order_;
  Mapping map_;
  BestKeys best_{kTuning.leaf_count};
  double floor_ = 0;
  std::vector<std::vector<std::uint32_t>> starts_;  // per depth, per word of the order
  bool stopped_ = false;
  std::uint64_t work_ = 0;
  bool truncated_ = false;
};

Search::Search(const PreparedClue& prepared)
    : prepared_(prepared), words_(prepared.words), map_(prepared.hinted) {
  scans_.resize(words_.size());
  for (std::size_t i = 0; i < words_.size(); ++i) {
    const CipherWord& w = words_[i];
    scans_[i].inside =
        static_cast<std::size_t>(std::partition_point(w.log_prob.begin(), w.log_prob.end(),
                                                      [&](float p) { return p > w.outside; }) -
                                 w.log_prob.begin());
  }
  Order();
}

Found Search::Run() {
  starts_.assign(order_.size() + 1, std::vector<std::uint32_t>(order_.size(), 0));
  const double top = RestReachable(0, starts_[0]);
  const std::vector<ScoredKey> complete = Deepen(top);
  if (stopped_) {
    // Too many near rivals to enumerate (long clues, loose bounds): a beam search instead.
    truncated_ = true;
    Beam();
    // The beam may lose keys that a pass above a higher floor had found in full.
    for (const ScoredKey& k : complete) best_.Add(k.key, k.score);
  }
  return {best_.keys(), order_, truncated_};
}

// Most constrained first: a word whose letters are all placed only checks; otherwise few
// candidates and many letters shared with the words before it.
void Search::Order() {
  std::vector<int> rest(words_.size());
  std::iota(rest.begin(), rest.end(), 0);
  // Beyond kTuning.search_words the words only check the key in scoring, unless they bring
  // letters.
  std::uint32_t covered = prepared_.hinted_letters;
  while (!rest.empty() && order_.size() < kTuning.search_words) {
    auto cost = [&](int i) {
      const CipherWord& w = words_[i];
      const int shared = std::popcount(w.mask & covered);
      if ((w.mask & ~covered) == 0) return -1e9 + static_cast<double>(w.log_prob.size());
      return std::log(static_cast<double>(w.log_prob.size()) + 1) -
             kTuning.order_shared_weight * shared;
    };
    auto best =
        std::min_element(rest.begin(), rest.end(), [&](int a, int b) { return cost(a) < cost(b); });
    order_.push_back(*best);
    covered |= words_[*best].mask;
    rest.erase(best);
  }
  for (int i : rest) {
    if (words_[i].mask & ~covered) {
      order_.push_back(i);
      covered |= words_[i].mask;
    }
  }
}

// Passes above a falling floor; returns the keys of the last pass that ran in full. Every pass
// that finds a key finds the same best one, so the passes between one and the floor that leads
// it by the window would only spend work.
std::vector<ScoredKey> Search::Deepen(double top) {
  double step = kTuning.floor_step;
  std::vector<ScoredKey> complete;
  for (floor_ = top - step;;) {
    best_.Clear();
    Descend(0, 0.0);
    if (stopped_) break;
    complete = best_.keys();
    const double best = best_.empty() ? floor_ : best_.BestScore();
    if (!best_.empty() && best - floor_ >= kTuning.rerank_window) break;
    do {
      step *= kTuning.floor_growth;
      floor_ -= step;
    } while (!best_.empty() && best - floor_ < kTuning.rerank_window);
    if (!best_.empty()) floor_ = std::max(floor_, best - kTuning.rerank_reach);
  }
  return complete;
}

void Search::Descend(std::size_t depth, double score) {
  if (work_ > kTuning.work_limit) {
    truncated_ = stopped_ = true;
    return;
  }
  if (depth == order_.size()) {
    best_.Add(map_.to_plain, score);
    return;
  }
  // A key that grows only loses candidates, so each word's scan resumes where the parent's
  // stopped.
  std::vector<std::uint32_t>& starts = starts_[depth + 1];
  starts = starts_[depth];
  const double rest = RestReachable(depth + 1, starts);
  const CipherWord& w = words_[order_[depth]];
  const double own = BestReachable(order_[depth], starts[depth], kTuning.exact_scan);
  if (score + own + rest <= Threshold()) return;
  if (!PlaceEach(depth, score, rest)) return;
  // The word may lie outside the dictionary; its open letters are settled after the search.
  const double outside = score + static_cast<double>(w.outside) * w.occurrences;
  if (outside + rest > Threshold()) Descend(depth + 1, outside);
}

// Each candidate of the word at `depth` that fits and can still pass the threshold, placed in
// turn. Candidates come best first, so those that can pass end at `end`. Only a leaf raises the
// threshold, so `end` moves only after a deeper call; in between, the scan is a fit test alone.
// Each candidate scanned is one unit of work, as the limit counts it. False once stopped.
bool Search::PlaceEach(std::size_t depth, double score, double rest) {
  const std::size_t wi = order_[depth];
  const CipherWord& w = words_[wi];
  const Fit fit = FitOf(w);
  double threshold = Threshold();
  const std::size_t start = starts_[depth + 1][depth];
  std::size_t end = FirstBelow(w, score, rest, threshold, start, w.log_prob.size());
  for (std::size_t from = start;;) {
    std::size_t i = from;
    if (i < end) i = NextFit(wi, from, end, fit);
    work_ += std::min(i + 1, end) - from;
    if (i >= end) break;
    from = i + 1;
    const Placed placed = PlaceOpen(w, i);
    Descend(depth + 1, score + w.log_prob[i] * w.occurrences);
    Unplace(placed);
    if (stopped_) return false;
    if (Threshold() != threshold) {
      threshold = Threshold();
      end = FirstBelow(w, score, rest, threshold, from, end);
    }
  }
  return true;
}

// The first candidate from `from` up to `to` that reads the word outside the dictionary or
// cannot pass `threshold`.
std::size_t Search::FirstBelow(const CipherWord& w, double score, double rest, double threshold,
                               std::size_t from, std::size_t to) const {
  while (from < to) {
    const std::size_t mid = from + (to - from) / 2;
    const double with = score + w.log_prob[mid] * w.occurrences;
    if (w.log_prob[mid] <= w.outside || with + rest <= threshold) {
      to = mid;
    } else {
      from = mid + 1;
    }
  }
  return from;
}

Placed Search::PlaceOpen(const CipherWord& w, std::size_t candidate) {
  Placed placed;
  const std::size_t k = w.distinct.size();
  for (std::size_t j = 0; j < k; ++j) {
    const int c = w.distinct[j];
    if (map_.to_plain[c] < 0) {
      const std::int8_t p = w.plain[candidate * k + j];
      map_.to_plain[c] = p;
      map_.to_cipher[p] = static_cast<std::int8_t>(c);
      map_.used |= 1u << p;
      placed.letters[placed.count++] = static_cast<std::int8_t>(c);
    }
  }
  return placed;
}

void Search::Unplace(const Placed& placed) {
  for (int j = 0; j < placed.count; ++j) {
    map_.to_cipher[map_.to_plain[placed.letters[j]]] = -1;
    map_.used &= ~(1u << map_.to_plain[placed.letters[j]]);
    map_.to_plain[placed.letters[j]] = -1;
  }
}

// Place one word after another, keeping the `width` states with the best estimates.
// Past its work budget (clues of no words, thousands long) the beam narrows to finish in time.
void Search::Beam() {
  const Mapping saved = map_;
  std::vector<BeamState> beam{{saved, 0.0, 0.0, starts_[0]}};
  std::vector<BeamState> next;
  const std::size_t width =
      order_.size() <= kTuning.short_words ? kTuning.short_beam_width : kTuning.beam_width;
  for (std::size_t depth = 0; depth < order_.size(); ++depth) {
    next.clear();
    const bool narrow = work_ > kTuning.beam_work_limit;
    const int branch = narrow ? kTuning.narrow_branch : kTuning.beam_branch;
    for (const BeamState& state : beam) ExpandBeam(depth, state, branch, next);
    const std::size_t keep = std::min(next.size(), narrow ? kTuning.narrow_width : width);
    std::partial_sort(
        next.begin(), next.begin() + static_cast<std::ptrdiff_t>(keep), next.end(),
        [](const BeamState& a, const BeamState& b) { return a.estimate > b.estimate; });
    next.resize(keep);
    std::swap(beam, next);
  }
  for (const BeamState& state : beam) best_.Add(state.map.to_plain, state.score);
  map_ = saved;
}

// The `branch` best fitting candidates of the word at `depth`, and the word outside the
// dictionary.
void Search::ExpandBeam(std::size_t depth, const BeamState& state, int branch,
                        std::vector<BeamState>& next) {
  const CipherWord& w = words_[order_[depth]];
  map_ = state.map;
  const Fit fit = FitOf(w);
  int children = 0;
  for (std::size_t i = state.starts[depth];
       i < w.log_prob.size() && w.log_prob[i] > w.outside && children < branch; ++i) {
    if (!Fits(w, i, fit)) continue;
    ++children;
    map_.Place(w, i);
    AddBeamChild(depth, state, state.score + w.log_prob[i] * w.occurrences, next);
    map_ = state.map;
  }
  AddBeamChild(depth, state, state.score + static_cast<double>(w.outside) * w.occurrences, next);
}

// A child of `parent` with the current key, estimated by what the words after it can reach.
void Search::AddBeamChild(std::size_t depth, const BeamState& parent, double score,
                          std::vector<BeamState>& next) {
  BeamState child{map_, score, score, parent.starts};
  for (std::size_t d = depth + 1; d < order_.size(); ++d) {
    child.estimate += BestReachable(order_[d], child.starts[d], kTuning.beam_scan);
  }
  next.push_back(std::move(child));
}

// The first candidate of word `wi` from `from` up to `to` that fits, or `to`. A word scanned
// over and over (the last words of the order, once per key of the words before) has its
// candidates grouped by each letter's plain letter; then, with a letter placed, only that
// letter's group is read, as every candidate that fits reads the letter as placed.
std::size_t Search::NextFit(std::size_t wi, std::size_t from, std::size_t to, const Fit& fit) {
  const CipherWord& w = words_[wi];
  WordScan& scan = scans_[wi];
  if (scan.groups.built()) {
    const auto group =
        scan.groups.Smallest([&](std::size_t j) { return map_.to_plain[w.distinct[j]]; });
    if (group) {
      for (auto it = std::lower_bound(group->begin(), group->end(), from);
           it != group->end() && *it < to; ++it) {
        if (Fits(w, *it, fit)) return *it;
      }
      return to;
    }
  }
  std::size_t i = from;
  while (i < to && !Fits(w, i, fit)) ++i;
  scan.scanned += i - from;
  if (!scan.groups.built() && scan.scanned > kGroupAfter * w.log_prob.size()) {
    scan.groups.Build(w.plain.data(), w.log_prob.size(), w.distinct.size());
  }
  return i;
}

// At most the best score the word can still reach under the current key. Candidates before
// `start` are known not to fit; on return it is the first that may. After `scan` candidates
// the score where the scan stopped still bounds the rest, as they come best first.
double Search::BestReachable(std::size_t wi, std::uint32_t& start, std::size_t scan) {
  const CipherWord& w = words_[wi];
  const std::size_t end = std::min({w.log_prob.size(), start + scan, scans_[wi].inside});
  std::size_t i = start < end ? NextFit(wi, start, end, FitOf(w)) : start;
  // Each candidate scanned is one unit of work, as the limit counts it.
  work_ += std::min(i + 1, end) - std::min<std::size_t>(start, end);
  i = std::min(i, end);
  start = static_cast<std::uint32_t>(i);
  const float best = i < w.log_prob.size() ? std::max(w.log_prob[i], w.outside) : w.outside;
  return static_cast<double>(best) * w.occurrences;
}

// What the words of the order from `depth` on can still reach together.
double Search::RestReachable(std::size_t depth, std::vector<std::uint32_t>& starts) {
  double rest = 0;
  for (std::size_t d = depth; d < order_.size(); ++d) {
    rest += BestReachable(order_[d], starts[d], kTuning.exact_scan);
  }
  return rest;
}

}  // namespace

Found SearchKeys(const PreparedClue& prepared) { return Search(prepared).Run(); }

}  // namespace cluewright::solver
