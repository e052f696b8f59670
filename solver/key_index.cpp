#include "key_index.h"

#include <utility>

namespace cluewright::solver {
void KeyIndex::Clear() {
  for (Slot& slot : slots_) slot.pos = kNone;
  size_ = 0;
}

void KeyIndex::Insert(const Key& key, std::uint32_t pos) {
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
void KeyIndex::Erase(const Key& key) {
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

}  // namespace cluewright::solver
