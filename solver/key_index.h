#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "key.h"

namespace cluewright::solver {

// Key to a position, by open addressing with linear probing: the search looks a key up on every
// leaf it reaches and keeps at most kTuning.leaf_count keys, so the table is small and flat. It
// doubles if ever more than half full.
class KeyIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  explicit KeyIndex(std::size_t most) : slots_(std::bit_ceil(most * 3 + 1)) {}

  void Clear();
  std::uint32_t Find(const Key& key) const { return slots_[SlotOf(key)].pos; }
  // `key` must not be stored yet.
  void Insert(const Key& key, std::uint32_t pos);
  // `key` must be stored.
  void Erase(const Key& key);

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

  // The slot that holds `key`, or the empty one where it would go.
  std::size_t SlotOf(const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots_[i].pos != kNone && !Same(slots_[i].key, key)) i = (i + 1) & mask;
    return i;
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace cluewright::solver
