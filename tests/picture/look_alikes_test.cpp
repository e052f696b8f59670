#include "look_alikes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cluewright::picture {
namespace {

bool Holds(const std::vector<std::string>& readings, const std::string& reading) {
  return std::find(readings.begin(), readings.end(), reading) != readings.end();
}

TEST(LookAlikes, ARareLetterIsReadAsItsLookAlikeThatStandsToo) {
  // J twice, I once: each may be the other misread.
  const auto readings = LookAlikeReadings("JTNK SJT IXO.");
  EXPECT_TRUE(Holds(readings, "ITNK SIT IXO."));
  EXPECT_TRUE(Holds(readings, "JTNK SJT JXO."));
  // O without Q or D beside it: renaming it would change nothing.
  EXPECT_EQ(readings.size(), 2u);
}

TEST(LookAlikes, ALetterStandingOftenIsNoMisreading) {
  const auto readings = LookAlikeReadings("III JJJ.");
  EXPECT_TRUE(readings.empty());
}

TEST(LookAlikes, AnotherSureAnswerOfALookAlikeReadingIsARival) {
  const std::string clue = "JTNK SJT IX.";
  const auto sure = [](const std::string& answer) {
    return [answer](const std::string& reading) {
      return reading == "ITNK SIT IX." ? answer : std::string();
    };
  };
  EXPECT_FALSE(NoLookAlikeRival(clue, "HAVE WHAT HE.", sure("HAVE WHO HE.")));
  EXPECT_TRUE(NoLookAlikeRival(clue, "HAVE WHAT HE.", sure("HAVE WHAT HE.")));
  EXPECT_TRUE(NoLookAlikeRival(clue, "HAVE WHAT HE.", sure("")));
}

}  // namespace
}  // namespace cluewright::picture
