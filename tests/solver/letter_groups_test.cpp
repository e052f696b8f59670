#include "letter_groups.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cluewright::solver {
namespace {

// Four candidates of a word of two distinct letters, as plain letter pairs.
constexpr const char* kCandidates[] = {"ab", "ac", "db", "ab"};

struct SmallestCase {
  const char* name;
  const char* placed;  // the plain letter of each distinct letter, '?' while open
  std::optional<std::vector<std::uint32_t>> want;
  friend void PrintTo(const SmallestCase& c, std::ostream* os) { *os << c.name; }
};

class SmallestGroup : public ::testing::TestWithParam<SmallestCase> {};

TEST_P(SmallestGroup, IsTheFewestCandidatesOfAPlacedLetterInOrder) {
  const SmallestCase& c = GetParam();
  std::vector<std::int8_t> plain;
  for (const char* candidate : kCandidates) {
    for (const char* p = candidate; *p != '\0'; ++p)
      plain.push_back(static_cast<std::int8_t>(*p - 'a'));
  }
  LetterGroups groups;
  groups.Build(plain.data(), std::size(kCandidates), 2);
  const auto smallest =
      groups.Smallest([&](std::size_t j) { return c.placed[j] == '?' ? -1 : c.placed[j] - 'a'; });
  ASSERT_EQ(smallest.has_value(), c.want.has_value());
  if (smallest) {
    EXPECT_EQ(std::vector<std::uint32_t>(smallest->begin(), smallest->end()), *c.want);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallestGroup,
    ::testing::Values(
        SmallestCase{"NonePlaced", "??", std::nullopt},
        SmallestCase{"OnePlaced", "a?", std::vector<std::uint32_t>{0, 1, 3}},
        SmallestCase{"OnlyTheSecondPlaced", "?b", std::vector<std::uint32_t>{0, 2, 3}},
        SmallestCase{"TheFirstOfEqualGroups", "ab", std::vector<std::uint32_t>{0, 1, 3}},
        SmallestCase{"TheFirstSmaller", "db", std::vector<std::uint32_t>{2}},
        SmallestCase{"TheSecondSmaller", "ac", std::vector<std::uint32_t>{1}},
        // No candidate reads the letter so: nothing can fit, not everything may.
        SmallestCase{"EmptyGroupInTheMiddle", "b?", std::vector<std::uint32_t>{}},
        // The last letter's group past every candidate's letter starts at the end.
        SmallestCase{"EmptyGroupAtTheEnd", "az", std::vector<std::uint32_t>{}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace cluewright::solver
