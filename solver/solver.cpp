#include "solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "candidates.h"
#include "clue_words.h"
#include "context_beam.h"
#include "field_puzzle_view.h"
#include "language_model.h"
#include "polish.h"
#include "tuning.h"

namespace cluewright::solver {
namespace {

constexpr int kLetters = 26;

// The key with one open letter read as a free plain letter, or two open letters trading theirs.
std::vector<Key> OpenLetterMoves(const Key& key, std::uint32_t open, std::uint32_t used,
                                 bool allow_self) {
  std::vector<Key> moves;
  for (int c = 0; c < kLetters; ++c) {
    if (!(open >> c & 1)) continue;
    for (int p = 0; p < kLetters; ++p) {
      if (used >> p & 1 || (p == c && !allow_self)) continue;
      moves.push_back(key);
      moves.back()[c] = static_cast<std::int8_t>(p);
    }
    for (int d = c + 1; d < kLetters; ++d) {
      if (!(open >> d & 1)) continue;
      if (!allow_self && (key[d] == c || key[c] == d)) continue;
      moves.push_back(key);
      std::swap(moves.back()[c], moves.back()[d]);
    }
  }
  return moves;
}

// Key to a position, by open addressing with linear probing: the search looks a key up on every
// leaf it reaches and keeps at most kTuning.leaf_count keys, so the table is small and flat. It
// doubles if ever more than half full.
class KeyIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  explicit KeyIndex(std::size_t most) : slots_(std::bit_ceil(most * 3 + 1)) {}

  void Clear() {
    for (Slot& slot : slots_) slot.pos = kNone;
    size_ = 0;
  }

  std::uint32_t Find(const Key& key) const { return slots_[SlotOf(key)].pos; }

  // `key` must not be stored yet.
  void Insert(const Key& key, std::uint32_t pos) {
    if (2 * (size_ + 1) > slots_.size()) {
      std::vector<Slot> old(slots_.size() * 2);
      std::swap(old, slots_);
      for (const Slot& slot : old) {
        if (slot.pos != kNone) slots_[SlotOf(slot.key)] = slot;
      }
    }
    slots_[SlotOf(key)] = {key, pos};
    ++size_;
  }

  // Each key after the hole that may move back into it does, so no probe meets a gap.
  void Erase(const Key& key) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = SlotOf(key);
    for (std::size_t j = (hole + 1) & mask; slots_[j].pos != kNone; j = (j + 1) & mask) {
      const std::size_t home = Hash(slots_[j].key) & mask;
      if (((j - home) & mask) >= ((j - hole) & mask)) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole].pos = kNone;
    --size_;
  }

 private:
  struct Slot {
    Key key;
    std::uint32_t pos = kNone;
  };

  // Eight letters at a time.
  static std::size_t Hash(const Key& key) {
    std::array<std::uint64_t, 4> words{};
    std::memcpy(words.data(), key.data(), key.size());
    std::uint64_t h = 0;
    for (const std::uint64_t w : words) h = (h ^ w) * 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  // The slot that holds `key`, or the empty one where it would go.
  std::size_t SlotOf(const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots_[i].pos != kNone && !Same(slots_[i].key, key)) i = (i + 1) & mask;
    return i;
  }

  // Key equality in four loads, not a call to compare bytes: the search probes on every leaf.
  static bool Same(const Key& a, const Key& b) {
    static_assert(sizeof(Key) == 26);
    std::uint64_t x[3], y[3];
    std::uint16_t x_tail, y_tail;
    std::memcpy(x, a.data(), 24);
    std::memcpy(y, b.data(), 24);
    std::memcpy(&x_tail, a.data() + 24, 2);
    std::memcpy(&y_tail, b.data() + 24, 2);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x_tail ^ y_tail)) == 0;
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

struct Leaf {
  Key key;
  double score;
};

// English of any length has more letters than a few, none of them taking a large share; a clue
// of one letter or a few repeated may fit words the model likes, but nothing makes it English.
bool LettersVariedAsEnglish(const std::array<int, 26>& uses, int letter_count) {
  const auto distinct = std::count_if(uses.begin(), uses.end(), [](int n) { return n > 0; });
  const int most = *std::max_element(uses.begin(), uses.end());
  return distinct >= kTuning.english_min_distinct_letters &&
         most <= kTuning.english_max_letter_share * letter_count;
}

class Search {
 public:
  Search(CandidateTable& table, std::u16string_view clue, const Options& options)
      : model_(table.lexicon()), options_(options), clue_(SplitClue(clue, kScoredTokens)) {
    map_.to_plain.fill(-1);
    map_.to_cipher.fill(-1);
    for (const Hint& h : options_.hints) {
      map_.to_plain[h.cipher] = static_cast<std::int8_t>(h.plain);
      map_.to_cipher[h.plain] = static_cast<std::int8_t>(h.cipher);
      map_.used |= 1u << h.plain;
    }
    std::array<int, 26> uses{};
    for (const ClueToken& t : clue_.tokens) {
      for (std::int8_t c : clue_.words[t.word]) {
        if (c < 0) continue;
        ++letter_count_;
        ++uses[static_cast<std::size_t>(c)];
      }
    }
    varied_ = LettersVariedAsEnglish(uses, letter_count_);
    words_.resize(clue_.words.size());
    for (std::size_t i = 0; i < words_.size(); ++i) {
      CipherWord& w = words_[i];
      w.cipher = clue_.words[i];
      w.occurrences = clue_.occurrences[i];
      FindCandidates(table, map_.to_plain, map_.to_cipher, options_.allow_self, w);
      w.outside =
          kTuning.outside_word + kTuning.outside_letter_guess * static_cast<float>(w.letter_count);
    }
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

  // Deepening by score: each pass finds every key scoring above a floor, and the floor drops
  // until the best key found leads it by kTuning.rerank_window, so that the word-pair scoring sees
  // every close rival.
  Result Run() {
    if (words_.empty()) return {};
    starts_.assign(order_.size() + 1, std::vector<std::uint32_t>(order_.size(), 0));
    double top = 0;
    for (std::size_t d = 0; d < order_.size(); ++d) {
      top += BestReachable(order_[d], starts_[0][d], kTuning.exact_scan);
    }
    double step = kTuning.floor_step;
    std::vector<Leaf> complete;  // every key above the last floor that was passed in full
    for (floor_ = top - step;;) {
      leaves_.clear();
      leaf_of_.Clear();
      Descend(0, 0.0);
      if (stopped_) break;
      complete = leaves_;
      // Every pass that finds a key finds the same best one, so the passes between this one and
      // the floor that leads it by the window would only spend work.
      const double best = leaves_.empty() ? floor_ : BestLeaf();
      if (!leaves_.empty() && best - floor_ >= kTuning.rerank_window) break;
      do {
        step *= kTuning.floor_growth;
        floor_ -= step;
      } while (!leaves_.empty() && best - floor_ < kTuning.rerank_window);
      if (!leaves_.empty()) floor_ = std::max(floor_, best - kTuning.rerank_reach);
    }
    if (stopped_) {
      // Too many near rivals to enumerate (long clues, loose bounds): a beam search instead.
      truncated_ = true;
      Beam();
      // The beam may lose keys that a pass above a higher floor had found in full.
      for (const Leaf& leaf : complete) AddLeaf(leaf.key, leaf.score);
    }
    return Rank();
  }

  struct State {
    Mapping map;
    double score;     // of the words placed so far
    double estimate;  // plus the best the others can still reach
    std::vector<std::uint32_t> starts;
  };

  // Place one word after another, keeping the `width` states with the best estimates.
  // Past its work budget (clues of no words, thousands long) the beam narrows to finish in time.
  void Beam() {
    const Mapping saved = map_;
    std::vector<State> beam{{saved, 0.0, 0.0, starts_[0]}};
    std::vector<State> next;
    const std::size_t width =
        order_.size() <= kTuning.short_words ? kTuning.short_beam_width : kTuning.beam_width;
    for (std::size_t depth = 0; depth < order_.size(); ++depth) {
      next.clear();
      const bool narrow = work_ > kTuning.beam_work_limit;
      const int branch = narrow ? kTuning.narrow_branch : kTuning.beam_branch;
      const CipherWord& w = words_[order_[depth]];
      for (const State& state : beam) {
        map_ = state.map;
        const Fit fit = FitOf(w);
        auto add_child = [&](double score) {
          State child{map_, score, score, state.starts};
          for (std::size_t d = depth + 1; d < order_.size(); ++d) {
            child.estimate += BestReachable(order_[d], child.starts[d], kTuning.beam_scan);
          }
          next.push_back(std::move(child));
        };
        int children = 0;
        for (std::size_t i = state.starts[depth];
             i < w.log_prob.size() && w.log_prob[i] > w.outside && children < branch; ++i) {
          if (!Fits(w, i, fit)) continue;
          ++children;
          map_.Place(w, i);
          add_child(state.score + w.log_prob[i] * w.occurrences);
          map_ = state.map;
        }
        add_child(state.score + static_cast<double>(w.outside) * w.occurrences);
      }
      const std::size_t keep = std::min(next.size(), narrow ? kTuning.narrow_width : width);
      std::partial_sort(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(keep), next.end(),
                        [](const State& a, const State& b) { return a.estimate > b.estimate; });
      next.resize(keep);
      std::swap(beam, next);
    }
    for (const State& state : beam) AddLeaf(state.map.to_plain, state.score);
    map_ = saved;
  }

  double BestLeaf() const {
    double best = -std::numeric_limits<double>::infinity();
    for (const Leaf& leaf : leaves_) best = std::max(best, leaf.score);
    return best;
  }

 private:
  // Cipher letters whose plain letters the hints fix.
  std::uint32_t HintedLetters() const {
    std::uint32_t hinted = 0;
    for (const Hint& h : options_.hints) hinted |= 1u << h.cipher;
    return hinted;
  }

  // Most constrained first: a word whose letters are all placed only checks; otherwise few
  // candidates and many letters shared with the words before it.
  void Order() {
    std::vector<int> rest(words_.size());
    std::iota(rest.begin(), rest.end(), 0);
    // Beyond kTuning.search_words the words only check the key in scoring, unless they bring
    // letters.
    std::uint32_t covered = HintedLetters();
    while (!rest.empty() && order_.size() < kTuning.search_words) {
      auto cost = [&](int i) {
        const CipherWord& w = words_[i];
        const int shared = std::popcount(w.mask & covered);
        if ((w.mask & ~covered) == 0) return -1e9 + static_cast<double>(w.log_prob.size());
        return std::log(static_cast<double>(w.log_prob.size()) + 1) -
               kTuning.order_shared_weight * shared;
      };
      auto best = std::min_element(rest.begin(), rest.end(),
                                   [&](int a, int b) { return cost(a) < cost(b); });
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

  // What every candidate of `w` that fits the current key shares: its plain letters already in
  // use are exactly those of its letters already placed.
  struct Fit {
    std::uint32_t used;
    std::uint32_t expected;
  };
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

  // How a word's candidates are scanned for the first that fits the key.
  struct WordScan {
    std::size_t inside = 0;     // candidates that score above a reading outside the dictionary
    std::uint64_t scanned = 0;  // candidates scanned one by one
    std::vector<std::uint32_t> by_plain;  // GroupByPlain of the candidates, once built
    std::vector<std::uint32_t> start;
  };

  // The first candidate of word `wi` from `from` up to `to` that fits, or `to`. A word scanned
  // over and over (the last words of the order, once per key of the words before) has its
  // candidates grouped by each letter's plain letter; then, with a letter placed, only that
  // letter's group is read, as every candidate that fits reads the letter as placed.
  std::size_t NextFit(std::size_t wi, std::size_t from, std::size_t to, const Fit& fit) {
    const CipherWord& w = words_[wi];
    WordScan& scan = scans_[wi];
    const std::size_t k = w.distinct.size();
    if (!scan.start.empty()) {
      const std::uint32_t* group = nullptr;
      const std::uint32_t* group_end = nullptr;
      for (std::size_t j = 0; j < k; ++j) {
        const int p = map_.to_plain[w.distinct[j]];
        if (p < 0) continue;
        const std::uint32_t* s = &scan.start[j * 27];
        if (group == nullptr || s[p + 1] - s[p] < static_cast<std::size_t>(group_end - group)) {
          group = scan.by_plain.data() + (j * w.log_prob.size() + s[p]);  // may be at the end
          group_end = group + (s[p + 1] - s[p]);
        }
      }
      if (group != nullptr) {
        for (const std::uint32_t* it = std::lower_bound(group, group_end, from);
             it != group_end && *it < to; ++it) {
          if (Fits(w, *it, fit)) return *it;
        }
        return to;
      }
    }
    std::size_t i = from;
    while (i < to && !Fits(w, i, fit)) ++i;
    scan.scanned += i - from;
    if (scan.start.empty() && scan.scanned > kGroupAfter * w.log_prob.size()) {
      GroupByPlain(w.plain.data(), w.log_prob.size(), k, scan.by_plain, scan.start);
    }
    return i;
  }
  // Scans of a word's candidates, as a multiple of their count, after which they are grouped.
  static constexpr std::uint64_t kGroupAfter = 8;

  // At most the best score the word can still reach under the current key. Candidates before
  // `start` are known not to fit; on return it is the first that may. After `scan` candidates
  // the score where the scan stopped still bounds the rest, as they come best first.
  double BestReachable(std::size_t wi, std::uint32_t& start, std::size_t scan) {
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

  double Threshold() const {
    return leaves_.size() < kTuning.leaf_count ? floor_ : std::max(floor_, worst_leaf_);
  }

  void Descend(std::size_t depth, double score) {
    if (work_ > kTuning.work_limit) {
      truncated_ = stopped_ = true;
      return;
    }
    if (depth == order_.size()) {
      AddLeaf(map_.to_plain, score);
      return;
    }
    // A key that grows only loses candidates, so each word's scan resumes where the parent's
    // stopped.
    std::vector<std::uint32_t>& starts = starts_[depth + 1];
    starts = starts_[depth];
    double rest = 0;
    for (std::size_t d = depth + 1; d < order_.size(); ++d) {
      rest += BestReachable(order_[d], starts[d], kTuning.exact_scan);
    }
    const CipherWord& w = words_[order_[depth]];
    const double own = BestReachable(order_[depth], starts[depth], kTuning.exact_scan);
    if (score + own + rest <= Threshold()) return;

    const std::size_t k = w.distinct.size();
    std::array<std::int8_t, kLetters> placed;
    const Fit fit = FitOf(w);
    // Candidates come best first, so those that can still pass the threshold end at `end`. Only
    // a leaf raises the threshold, so `end` moves only after a deeper call; in between, the scan
    // is a fit test alone. Each candidate scanned is one unit of work, as the limit counts it.
    double threshold = Threshold();
    auto first_below = [&](std::size_t from, std::size_t to) {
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
    };
    std::size_t end = first_below(starts[depth], w.log_prob.size());
    for (std::size_t from = starts[depth];;) {
      std::size_t i = from;
      if (i < end) i = NextFit(order_[depth], from, end, fit);
      work_ += std::min(i + 1, end) - from;
      if (i >= end) break;
      from = i + 1;
      const double with = score + w.log_prob[i] * w.occurrences;
      int count = 0;
      for (std::size_t j = 0; j < k; ++j) {
        const int c = w.distinct[j];
        if (map_.to_plain[c] < 0) {
          const std::int8_t p = w.plain[i * k + j];
          map_.to_plain[c] = p;
          map_.to_cipher[p] = static_cast<std::int8_t>(c);
          map_.used |= 1u << p;
          placed[count++] = static_cast<std::int8_t>(c);
        }
      }
      Descend(depth + 1, with);
      for (int j = 0; j < count; ++j) {
        map_.to_cipher[map_.to_plain[placed[j]]] = -1;
        map_.used &= ~(1u << map_.to_plain[placed[j]]);
        map_.to_plain[placed[j]] = -1;
      }
      if (stopped_) return;
      if (Threshold() != threshold) {
        threshold = Threshold();
        end = first_below(from, end);
      }
    }
    // The word may lie outside the dictionary; its open letters are settled after the search.
    const double outside = score + static_cast<double>(w.outside) * w.occurrences;
    if (outside + rest > Threshold()) Descend(depth + 1, outside);
  }

  void AddLeaf(const Key& key, double score) {
    const bool full = leaves_.size() == kTuning.leaf_count;
    if (const std::uint32_t same = leaf_of_.Find(key); same != KeyIndex::kNone) {
      Leaf& leaf = leaves_[same];
      if (score > leaf.score) {
        leaf.score = score;
        // The threshold keeps the old worst score; only the order of eviction moves.
        if (full) SiftDown(heap_pos_[same]);
      }
      return;
    }
    if (!full) {
      leaves_.push_back({key, score});
      leaf_of_.Insert(key, static_cast<std::uint32_t>(leaves_.size() - 1));
      if (leaves_.size() == kTuning.leaf_count) MakeHeap();
    } else {
      const std::uint32_t worst = heap_[0];
      leaf_of_.Erase(leaves_[worst].key);
      leaf_of_.Insert(key, worst);
      leaves_[worst] = {key, score};
      SiftDown(0);
    }
    if (leaves_.size() == kTuning.leaf_count) worst_leaf_ = leaves_[heap_[0]].score;
  }

  // The leaves to evict, lowest score first and of equal scores the first kept: a min-heap of
  // positions in leaves_, so that a full list finds its worst without a scan.
  bool Evicts(std::uint32_t a, std::uint32_t b) const {
    return leaves_[a].score < leaves_[b].score || (leaves_[a].score == leaves_[b].score && a < b);
  }

  void MakeHeap() {
    heap_.resize(leaves_.size());
    heap_pos_.resize(leaves_.size());
    std::iota(heap_.begin(), heap_.end(), 0u);
    std::iota(heap_pos_.begin(), heap_pos_.end(), 0u);
    for (std::size_t i = heap_.size() / 2; i-- > 0;) SiftDown(i);
  }

  void SiftDown(std::size_t i) {
    const std::size_t n = heap_.size();
    for (;;) {
      std::size_t least = i;
      const std::size_t left = 2 * i + 1;
      if (left < n && Evicts(heap_[left], heap_[least])) least = left;
      if (left + 1 < n && Evicts(heap_[left + 1], heap_[least])) least = left + 1;
      if (least == i) return;
      std::swap(heap_[i], heap_[least]);
      heap_pos_[heap_[i]] = static_cast<std::uint32_t>(i);
      heap_pos_[heap_[least]] = static_cast<std::uint32_t>(least);
      i = least;
    }
  }

  // Letters that only words outside the dictionary hold: choose them by the letter model.
  void FillOpen(Key& key) const {
    std::uint32_t open = 0;
    for (int i : order_) {
      for (std::int8_t c : words_[i].distinct) {
        if (key[c] < 0) open |= 1u << c;
      }
    }
    if (open == 0) return;
    std::array<bool, kLetters> used{};
    for (std::int8_t p : key) {
      if (p >= 0) used[p] = true;
    }
    // The searched words hold every letter; the rest of a long clue adds time, not evidence.
    // Each word with the letter is read once per letter, and only the letter's places change
    // from one plain letter to the next.
    struct Reading {
      std::string text;
      std::vector<std::size_t> at;  // the letter's places
      int occurrences;
    };
    std::vector<Reading> readings;
    auto score_with = [&](char plain) {
      double sum = 0;
      for (Reading& r : readings) {
        for (const std::size_t i : r.at) r.text[i] = plain;
        sum += model_.LetterScore(r.text) * r.occurrences;
      }
      return sum;
    };
    for (int round = 0; round < 2; ++round) {
      for (int c = 0; c < kLetters; ++c) {
        if (!(open >> c & 1)) continue;
        if (key[c] >= 0) used[key[c]] = false;
        readings.clear();
        for (int i : order_) {
          const CipherWord& w = words_[i];
          if (!(w.mask >> c & 1)) continue;
          Reading r{LanguageModel::PlainOf(w.cipher, key), {}, w.occurrences};
          for (std::size_t j = 0; j < w.cipher.size(); ++j) {
            if (w.cipher[j] == c) r.at.push_back(j);
          }
          readings.push_back(std::move(r));
        }
        int best = -1;
        double best_score = -std::numeric_limits<double>::infinity();
        for (int p = 0; p < kLetters; ++p) {
          if (used[p] || (p == c && !options_.allow_self)) continue;
          const double s = score_with(static_cast<char>('a' + p));
          if (s > best_score) best_score = s, best = p;
        }
        key[c] = static_cast<std::int8_t>(best);
        if (best >= 0) used[best] = true;
      }
    }
  }

  struct Scored {
    Key key;
    double score;
    bool all_in_dictionary;  // every letter comes from at least one dictionary word
    bool fits;               // some word is a dictionary word and every letter has a plain one
    std::uint32_t dictionary_letters;  // cipher letters that some dictionary word holds
  };

  Scored ScoreKey(Key key) const {
    FillOpen(key);
    const LanguageModel::TextScore text = model_.Score(clue_, key);
    std::uint32_t all_letters = 0;
    for (const CipherWord& w : words_) all_letters |= w.mask;
    return {key, text.score, (all_letters & ~text.dictionary_letters) == 0,
            text.complete && text.dictionary_letters != 0, text.dictionary_letters};
  }

  // Climbs from the best keys (polish.h); the keys reached and their closest rivals join the
  // ranking, which stays best first.
  void PolishBest(std::vector<Scored>& scored, KeyIndex& index_of) const {
    const std::uint32_t fixed = HintedLetters();
    const std::size_t count = clue_.tokens.size() < kTuning.polish_min_words
                                  ? 0
                                  : std::min(scored.size(), kTuning.polish_keys);
    std::vector<Key> found;
    for (std::size_t i = 0; i < count; ++i) {
      const Polished p =
          Polish(model_, clue_, words_, scored[i].key, scored[i].score, fixed, options_.allow_self);
      found.push_back(p.key);
      if (p.has_rival) found.push_back(p.rival);
    }
    JoinRanking(found, scored, index_of);
  }

  // Keys new to the ranking that fit the clue join it, and it stays best first.
  void JoinRanking(const std::vector<Key>& keys, std::vector<Scored>& scored,
                   KeyIndex& index_of) const {
    bool added = false;
    for (const Key& key : keys) {
      if (index_of.Find(key) != KeyIndex::kNone) continue;
      const Scored s = ScoreKey(key);
      // Keys with open letters are filled as they are scored, and two may fill alike.
      if (!s.fits || index_of.Find(s.key) != KeyIndex::kNone) continue;
      index_of.Insert(s.key, static_cast<std::uint32_t>(scored.size()));
      scored.push_back(s);
      added = true;
    }
    if (added) {
      std::sort(scored.begin(), scored.end(),
                [](const Scored& a, const Scored& b) { return a.score > b.score; });
    }
  }

  // The best key's letters that only words outside the dictionary hold were filled by the
  // letter model's likeliest letters; its next likeliest fills, one of those letters read
  // otherwise or two traded, join the ranking too, so that the answers offer other readings of
  // a made-up word (GLIMPROF, GLIMPROV for GLIMPROD).
  void AddOtherFills(std::vector<Scored>& scored, KeyIndex& index_of) const {
    if (scored.empty() || scored[0].all_in_dictionary) return;
    const Key best = scored[0].key;
    const std::uint32_t fixed = HintedLetters();
    std::uint32_t open = 0;
    std::uint32_t used = 0;
    for (int c = 0; c < kLetters; ++c) {
      if (best[c] < 0) continue;
      used |= 1u << best[c];
      if (!(scored[0].dictionary_letters >> c & 1) && !(fixed >> c & 1)) open |= 1u << c;
    }
    if (open == 0) return;
    JoinRanking(LikeliestFills(OpenLetterMoves(best, open, used, options_.allow_self), open),
                scored, index_of);
  }

  // The kTuning.other_fills keys whose words holding the open letters the letter model likes best.
  std::vector<Key> LikeliestFills(const std::vector<Key>& keys, std::uint32_t open) const {
    std::vector<std::pair<double, std::size_t>> by_score;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      double sum = 0;
      for (int i : order_) {
        const CipherWord& w = words_[i];
        if (w.mask & open) {
          sum += model_.LetterScore(LanguageModel::PlainOf(w.cipher, keys[k])) * w.occurrences;
        }
      }
      by_score.push_back({-sum, k});
    }
    const std::size_t keep = std::min(by_score.size(), kTuning.other_fills);
    std::partial_sort(by_score.begin(), by_score.begin() + static_cast<std::ptrdiff_t>(keep),
                      by_score.end());
    std::vector<Key> likeliest;
    for (std::size_t i = 0; i < keep; ++i) likeliest.push_back(keys[by_score[i].second]);
    return likeliest;
  }

  // The best answer leads the next by the margin its clue needs, and every letter of it comes
  // from a dictionary word.
  bool Certain(const std::vector<Scored>& scored) const {
    if (scored.empty()) return false;
    const double margin = scored.size() > 1 ? scored[0].score - scored[1].score
                                            : std::numeric_limits<double>::infinity();
    const double needed =
        (letter_count_ >= kTuning.long_letters ? kTuning.long_margin : kTuning.certain_margin) +
        (truncated_ ? kTuning.beam_extra : 0);
    return varied_ && scored[0].all_in_dictionary && margin >= needed;
  }

  Result Rank() {
    std::vector<Scored> scored;
    // Keys that differed only in open letters may now be one.
    KeyIndex index_of(leaves_.size());
    for (const Leaf& leaf : leaves_) {
      Scored s = ScoreKey(leaf.key);
      if (!s.fits) continue;
      if (const std::uint32_t same = index_of.Find(s.key); same == KeyIndex::kNone) {
        index_of.Insert(s.key, static_cast<std::uint32_t>(scored.size()));
        scored.push_back(s);
      } else if (s.score > scored[same].score) {
        scored[same] = s;
      }
    }
    auto best_first = [](const Scored& a, const Scored& b) { return a.score > b.score; };
    std::sort(scored.begin(), scored.end(), best_first);
    // Spent only where the answer is in doubt: on the tune set it never overtook a certain one.
    if (clue_.tokens.size() >= kTuning.context_beam_min_words &&
        clue_.tokens.size() <= kTuning.context_beam_max_words && !Certain(scored)) {
      JoinRanking(ContextBeam(model_, clue_, words_, map_), scored, index_of);
    }
    PolishBest(scored, index_of);
    AddOtherFills(scored, index_of);
    Result result;
    if (scored.empty()) return result;
    result.certain = Certain(scored);
    result.could_be_english = varied_;
    const std::size_t count = std::min<std::size_t>(scored.size(), std::max(1, options_.top));
    for (std::size_t i = 0; i < count; ++i) {
      result.answers.push_back({scored[i].key, {}, scored[i].score});
    }
    return result;
  }

  LanguageModel model_;
  const Options& options_;
  ClueWords clue_;
  std::vector<CipherWord> words_;
  std::vector<WordScan> scans_;  // per word
  std::vector<int> order_;
  Mapping map_;
  std::vector<Leaf> leaves_;
  // Where each key lies in leaves_: a search reaches the same key many times.
  KeyIndex leaf_of_{kTuning.leaf_count};
  double worst_leaf_ = 0;
  std::vector<std::uint32_t> heap_;      // positions in leaves_, once full (Evicts)
  std::vector<std::uint32_t> heap_pos_;  // of each position of leaves_ in heap_
  double floor_ = 0;
  std::vector<std::vector<std::uint32_t>> starts_;  // per depth, per word of the order
  bool stopped_ = false;
  std::uint64_t work_ = 0;
  bool truncated_ = false;
  int letter_count_ = 0;  // in the scored words, each use counted
  bool varied_ = false;   // its letters could be English, so an answer may be certain
};

}  // namespace

std::string CheckHints(std::u16string_view clue, const Options& options) {
  const std::uint32_t letters = ClueLetters(clue);
  std::array<int, kLetters> plain_of;
  std::array<int, kLetters> cipher_of;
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
    if (key[i] >= 0) guesses[i].assign(1, static_cast<char16_t>(u'A' + key[i]));
  }
  view.SetLetterTexts(guesses);
  view.SetClueText(std::u16string(clue));
  return view.solution();
}

Solver::Solver(const Lexicon& lexicon) : table_(std::make_shared<CandidateTable>(lexicon)) {}

Result Solver::Solve(std::u16string_view clue, const Options& options) const {
  Search search(*table_, clue, options);
  Result result = search.Run();
  const std::uint32_t letters = ClueLetters(clue);
  for (Answer& a : result.answers) {
    for (int i = 0; i < kLetters; ++i) {
      if (!(letters >> i & 1)) a.key[i] = -1;
    }
    a.text = RenderAnswer(clue, a.key);
  }
  return result;
}

}  // namespace cluewright::solver
