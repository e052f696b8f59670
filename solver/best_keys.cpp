/*
 * Keeps a bounded set of distinct keys, each at its best score. Add raises a key already in the
 * index, appends a new one while there is room, and after that overwrites the heap's root. Heap
 * and index hold positions in keys_, which stay fixed until Clear.
 */
#include "best_keys.h"

#include <limits>
#include <numeric>
#include <utility>

namespace cluewright::solver {

// heap_ and worst_ may stay stale: Threshold ignores worst_ until the set fills again and MakeHeap
// rebuilds the heap.
void BestKeys::Clear() {
  keys_.clear();
  index_.Clear();
}

void BestKeys::Add(const Key& key, double score) {
  const bool full = keys_.size() == most_;
  if (const std::uint32_t same = index_.Find(key); same != KeyIndex::kNone) {
    ScoredKey& kept = keys_[same];
    if (score > kept.score) {
      kept.score = score;
      // The threshold keeps the old worst score; only the order of eviction moves.
      if (full) SiftDown(heap_pos_[same]);
    }
    return;
  }
  if (!full) {
    keys_.push_back({key, score});
    index_.Insert(key, static_cast<std::uint32_t>(keys_.size() - 1));
    if (keys_.size() == most_) MakeHeap();
  } else {
    // The new score is not compared here, so callers must test it against Threshold first. Reusing
    // the slot keeps the other positions valid.
    const std::uint32_t worst = heap_[0];
    index_.Erase(keys_[worst].key);
    index_.Insert(key, worst);
    keys_[worst] = {key, score};
    SiftDown(0);
  }
  if (keys_.size() == most_) worst_ = keys_[heap_[0]].score;
}

double BestKeys::BestScore() const {
  double best = -std::numeric_limits<double>::infinity();
  for (const ScoredKey& k : keys_) best = std::max(best, k.score);
  return best;
}

void BestKeys::MakeHeap() {
  heap_.resize(keys_.size());
  heap_pos_.resize(keys_.size());
  std::iota(heap_.begin(), heap_.end(), 0u);
  std::iota(heap_pos_.begin(), heap_pos_.end(), 0u);
  for (std::size_t i = heap_.size() / 2; i-- > 0;) SiftDown(i);
}

void BestKeys::SiftDown(std::size_t i) {
  const std::size_t n = heap_.size();
  for (;;) {
    std::size_t least = i;
    const std::size_t left = 2 * i + 1;
    if (left < n && Evicts(heap_[left], heap_[least])) least = left;
    if (left + 1 < n && Evicts(heap_[left + 1], heap_[least])) least = left + 1;
    if (least == i) return;
    std::swap(heap_[i], heap_[least]);
    // heap_pos_ must follow each swap, or Add would sift from the wrong place.
    heap_pos_[heap_[i]] = static_cast<std::uint32_t>(i);
    heap_pos_[heap_[least]] = static_cast<std::uint32_t>(least);
    i = least;
  }
}

}  // namespace cluewright::solver
