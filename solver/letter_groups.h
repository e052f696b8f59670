#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cluewright::solver {

// A word's candidates grouped, for each of its distinct letters, by that letter's plain letter,
// each group in candidate order (a counting sort). Every candidate that fits a key reads a placed
// letter as placed, so only that letter's group needs a look.
class LetterGroups {
 public:
  // `plain` holds `count` rows of `letters` plain letters, one row per candidate.
  void Build(const std::int8_t* plain, std::size_t count, std::size_t letters);
  bool built() const { return built_; }

  // The candidates whose distinct letter `letter` reads `plain`, in order.
  std::span<const std::uint32_t> Group(std::size_t letter, int plain) const {
    const std::uint32_t* s = &start_[letter * 27];
    // An empty group may start at the very end of by_plain_, which a span allows.
    return std::span(by_plain_).subspan(letter * count_ + s[plain], s[plain + 1] - s[plain]);
  }

  // The smallest group of a placed letter, where `plain_of(j)` is distinct letter j's plain
  // letter or -1 while it is open; of equal groups, the first letter's. Nothing when no letter is
  // placed.
  template <class PlainOf>
  std::optional<std::span<const std::uint32_t>> Smallest(PlainOf plain_of) const {
    std::optional<std::span<const std::uint32_t>> smallest;
    for (std::size_t j = 0; j < letters_; ++j) {
      const int p = plain_of(j);
      if (p < 0) continue;
      const std::span<const std::uint32_t> group = Group(j, p);
      if (!smallest || group.size() < smallest->size()) smallest = group;
    }
    return smallest;
  }

 private:
  bool built_ = false;
  std::size_t count_ = 0;
  std::size_t letters_ = 0;
  std::vector<std::uint32_t> by_plain_;  // per letter, `count_` candidates by plain letter
  std::vector<std::uint32_t> start_;     // per letter, where each plain letter's group starts
};

}  // namespace cluewright::solver
