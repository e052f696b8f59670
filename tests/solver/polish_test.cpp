#include "polish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encipher.h"
#include "prepared_clue.h"
#include "test_lexicon.h"

namespace cluewright::solver {
namespace {

// A clue in capitals and the key that reads it as `plain`, letter for letter.
struct Reading {
  ClueWords clue;
  Key key;
};

Reading Read(const std::u16string& cipher, const std::string& plain) {
  Reading r{SplitClue(cipher, kScoredTokens), {}};
  r.key.fill(-1);
  for (std::size_t i = 0; i < cipher.size(); ++i) {
    if (cipher[i] >= u'A' && cipher[i] <= u'Z') {
      r.key[cipher[i] - u'A'] = static_cast<std::int8_t>(plain[i] - 'a');
    }
  }
  return r;
}

struct PolishCase {
  const char* name;
  const char16_t* cipher;
  const char* start;    // the key polished from, as the clue's plain text
  std::uint32_t fixed;  // cipher letters held by hints
  const char* want;     // the text the climb ends on
  friend void PrintTo(const PolishCase& c, std::ostream* os) { *os << c.name; }
};

class PolishesKeys : public ::testing::TestWithParam<PolishCase> {};

TEST_P(PolishesKeys, ClimbsToTheLikelierReadingAndKeepsItsRival) {
  const PolishCase& c = GetParam();
  const LanguageModel model(test::TestLexicon());
  const Reading start = Read(c.cipher, c.start);
  const double score = model.Score(start.clue, start.key).score;
  // The words' readings as the search has them, with the hints' letters fixed.
  std::vector<Hint> hints;
  for (int letter = 0; letter < 26; ++letter) {
    if (c.fixed >> letter & 1) hints.push_back({letter, start.key[letter]});
  }
  CandidateTable table(test::TestLexicon());
  const PreparedClue prepared = PrepareForSearch(table, c.cipher, hints, false);
  const Polished p =
      Polish(model, start.clue, prepared.words, start.key, score, prepared.hinted_letters, false);
  EXPECT_EQ(testing::ReadThrough(start.clue, p.key), c.want);
  EXPECT_NEAR(p.score, model.Score(start.clue, p.key).score, 1e-9);
  EXPECT_GE(p.score, score);
  for (int letter = 0; letter < 26; ++letter) {
    if (c.fixed >> letter & 1) {
      EXPECT_EQ(p.key[letter], start.key[letter]);
    }
    EXPECT_NE(p.key[letter], letter) << "no letter stands for itself";
  }
  // The rival is one move away and no better: the certainty margin is measured against it. A
  // word move changes a letter and refills the one it displaced, then may make a letter move.
  ASSERT_TRUE(p.has_rival);
  EXPECT_LE(p.rival_score, p.score);
  EXPECT_NEAR(p.rival_score, model.Score(start.clue, p.rival).score, 1e-9);
  int differ = 0;
  for (int letter = 0; letter < 26; ++letter) differ += p.rival[letter] != p.key[letter];
  EXPECT_TRUE(differ >= 1 && differ <= 4) << differ;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolishesKeys,
    ::testing::Values(
        // T is free: D gives way to it.
        PolishCase{"FreeLetter", u"XLRQ HGXL C WYBQ", "once upon a dime", 0, "once upon a time"},
        // Already the likeliest: it stays, with a rival one move off.
        PolishCase{"AlreadyBest", u"XLRQ HGXL C WYBQ", "once upon a time", 0, "once upon a time"},
        // The hint holds W at D: the climb must not move it.
        // RING takes R from PARLOR, which becomes PAVLOV; that loses until WELL becomes BELL.
        PolishCase{"WordMove", u"IAHD RTH QJPH GJBXAB LZQO J FHXX",
                   "does the name parlor king a well", 0, "does the name pavlov ring a bell"},
        PolishCase{"HintHolds", u"XLRQ HGXL C WYBQ", "once upon a dime", 1u << ('W' - 'A'),
                   "once upon a dime"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace cluewright::solver
