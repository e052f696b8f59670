#include "context_beam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "encipher.h"
#include "prepared_clue.h"
#include "test_lexicon.h"

namespace cluewright::solver {
namespace {

std::u16string Wide(const std::string& text) { return {text.begin(), text.end()}; }

struct BeamCase {
  const char* name;
  const char* plain;  // lower case; enciphered by testing::kKey
  const char* hints;  // plain letters whose cipher letters are given
  const char* want;   // the best key's reading
  friend void PrintTo(const BeamCase& c, std::ostream* os) { *os << c.name; }
};

class ReadsInContext : public ::testing::TestWithParam<BeamCase> {};

TEST_P(ReadsInContext, FindsTheReadingAndKeepsTheHints) {
  const BeamCase& c = GetParam();
  const LanguageModel model(test::TestLexicon());
  std::vector<Hint> hints;
  for (const char* h = c.hints; *h; ++h) hints.push_back({testing::kKey[*h - 'a'] - 'A', *h - 'a'});
  CandidateTable table(test::TestLexicon());
  const PreparedClue prepared =
      PrepareForSearch(table, Wide(testing::Upper(testing::Encipher(c.plain))), hints, false);
  const ClueWords& clue = prepared.clue;
  const Mapping& fixed = prepared.hinted;
  const std::vector<Key> keys = ContextBeam(model, clue, prepared.words, fixed);
  ASSERT_LE(keys.size(), kTuning.context_beam_keys);
  std::vector<std::string> texts;
  for (const Key& key : keys) texts.push_back(testing::ReadThrough(clue, key));
  EXPECT_NE(std::find(texts.begin(), texts.end(), c.want), texts.end())
      << ::testing::PrintToString(texts);
  for (const Key& key : keys) {
    for (int letter = 0; letter < 26; ++letter) {
      if (fixed.to_plain[letter] >= 0) {
        EXPECT_EQ(key[letter], fixed.to_plain[letter]);
      }
    }
  }
}

// Each reading is the likeliest in context, while some of its words are not among their
// pattern's likeliest alone (ONCE, CATS, DOGS).
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadsInContext,
    ::testing::Values(
        BeamCase{"Idiom", "once in a blue moon", "", "once in a blue moon"},
        BeamCase{"Weather", "it is raining cats and dogs", "", "it is raining cats and dogs"},
        // No dictionary word has the pattern of NQNQNQJ, whose N is placed before it.
        BeamCase{"NoReading", "once in a blue nqnqnqj", "", "once in a blue n?n?n??"},
        BeamCase{"HintsHold", "it is raining cats and dogs", "dg", "it is raining cats and dogs"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace cluewright::solver
