#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "key.h"
#include "key_index.h"

namespace cluewright::solver {

struct ScoredKey {
  Key key;
  double score;
};

// The `most` best-scoring keys met so far, each once at its best score. Once full, a new key
// evicts the worst, of equal scores the first kept: a min-heap of positions finds it without a
// scan, and a hash index finds a key met again.
class BestKeys {
 public:
  explicit BestKeys(std::size_t most) : most_(most), index_(most) {}

  void Clear();
  void Add(const Key& key, double score);

  const std::vector<ScoredKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  double BestScore() const;
  // What a key must score above to be kept: `floor`, and once full the worst kept too.
  double Threshold(double floor) const {
    return keys_.size() < most_ ? floor : std::max(floor, worst_);
  }

 private:
  bool Evicts(std::uint32_t a, std::uint32_t b) const {
    return keys_[a].score < keys_[b].score || (keys_[a].score == keys_[b].score && a < b);
  }
  void MakeHeap();
  void SiftDown(std::size_t i);

  std::size_t most_;
  std::vector<ScoredKey> keys_;
  KeyIndex index_;                       // where each key lies in keys_
  std::vector<std::uint32_t> heap_;      // positions in keys_, once full (Evicts)
  std::vector<std::uint32_t> heap_pos_;  // of each position of keys_ in heap_
  double worst_ = 0;
};

}  // namespace cluewright::solver
