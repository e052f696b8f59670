/*
 * Finds out whether a clue read off a picture could have been printed differently, by merging two
 * capitals that look alike. LookAlikeReadings takes the pairs in both directions, and
 * NoLookAlikeRival hands its readings to the caller's solver test until one yields a different
 * answer. Nothing is kept between calls.
 */
#include "look_alikes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace cluewright::picture {
namespace {

// Capitals whose print differs by a stroke or a tail, which a photo's blur or a speck changes.
constexpr std::array<std::pair<char, char>, 8> kLookAlikes{{{'I', 'J'},
                                                            {'I', 'L'},
                                                            {'O', 'Q'},
                                                            {'O', 'D'},
                                                            {'C', 'G'},
                                                            {'E', 'F'},
                                                            {'P', 'R'},
                                                            {'U', 'V'}}};

// A letter that stands only this often may be the one misread of its kind.
constexpr std::size_t kRarest = 2;

void AddReading(std::string_view clue, char from, char to, std::vector<std::string>& readings) {
  const auto count = [clue](char letter) {
    return static_cast<std::size_t>(std::count(clue.begin(), clue.end(), letter));
  };
  const std::size_t from_count = count(from);
  if (from_count == 0 || from_count > kRarest || count(to) == 0) return;
  std::string reading(clue);
  std::replace(reading.begin(), reading.end(), from, to);
  readings.push_back(std::move(reading));
}

}  // namespace

std::vector<std::string> LookAlikeReadings(std::string_view clue) {
  std::vector<std::string> readings;
  for (const auto& [one, other] : kLookAlikes) {
    AddReading(clue, one, other, readings);
    AddReading(clue, other, one, readings);
  }
  return readings;
}

bool NoLookAlikeRival(std::string_view clue, std::string_view answer,
                      const std::function<std::string(const std::string&)>& better_answer) {
  const auto readings = LookAlikeReadings(clue);
  // A clue without readings passes with no call to better_answer. Answers are compared byte for
  // byte, so both must come in the same case and spacing.
  return std::none_of(readings.begin(), readings.end(), [&](const std::string& reading) {
    const std::string other = better_answer(reading);
    return !other.empty() && other != answer;
  });
}

}  // namespace cluewright::picture
