#include "candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "clue_words.h"
#include "test_lexicon.h"

namespace cluewright::solver {
namespace {

struct CandidateCase {
  const char* name;
  const char* cipher;  // capital letters and apostrophes
  const char* fixed;   // cipher=plain pairs already fixed, as "XT QE"
  bool allow_self;
  std::vector<std::string> present;  // readings that must be among the candidates
  std::vector<std::string> absent;   // readings that must not
  friend void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.name; }
};

// The candidates of one clue word, as plain words, best first.
std::vector<std::string> Readings(CandidateTable& table, const CandidateCase& c) {
  Key fixed_plain, fixed_cipher;
  fixed_plain.fill(-1);
  fixed_cipher.fill(-1);
  for (const char* f = c.fixed; f[0] != '\0' && f[1] != '\0'; f += f[2] == ' ' ? 3 : 2) {
    fixed_plain[f[0] - 'A'] = static_cast<std::int8_t>(f[1] - 'A');
    fixed_cipher[f[1] - 'A'] = static_cast<std::int8_t>(f[0] - 'A');
  }
  CipherWord word;
  for (const char* p = c.cipher; *p != '\0'; ++p) {
    word.cipher.push_back(*p == '\'' ? kApostrophe : static_cast<std::int8_t>(*p - 'A'));
  }
  word.occurrences = 1;
  FindCandidates(table, fixed_plain, fixed_cipher, c.allow_self, word);
  EXPECT_TRUE(std::is_sorted(word.log_prob.rbegin(), word.log_prob.rend())) << "best first";
  const std::size_t k = word.distinct.size();
  EXPECT_EQ(word.plain.size(), word.log_prob.size() * k);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < word.log_prob.size(); ++i) {
    std::array<char, 26> plain_of{};
    for (std::size_t j = 0; j < k; ++j) {
      plain_of[word.distinct[j]] = static_cast<char>('a' + word.plain[i * k + j]);
    }
    std::string text;
    for (const std::int8_t letter : word.cipher) {
      text.push_back(letter == kApostrophe ? '\'' : plain_of[letter]);
    }
    texts.push_back(text);
  }
  return texts;
}

class FindsCandidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(FindsCandidates, ReadingsAgreeWithThePatternAndTheFixedLetters) {
  const CandidateCase& c = GetParam();
  // One table for every row, as a batch keeps it; a fresh one must give the same.
  static CandidateTable shared(test::TestLexicon());
  CandidateTable fresh(test::TestLexicon());
  const std::vector<std::string> texts = Readings(shared, c);
  EXPECT_EQ(texts, Readings(fresh, c));
  for (const std::string& want : c.present) {
    EXPECT_EQ(std::count(texts.begin(), texts.end(), want), 1) << want;
  }
  for (const std::string& unwanted : c.absent) {
    EXPECT_EQ(std::count(texts.begin(), texts.end(), unwanted), 0) << unwanted;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindsCandidates,
    ::testing::Values(
        CandidateCase{"Pattern", "XYZ", "", false, {"the", "and"}, {"too", "see", "a"}},
        CandidateCase{"RepeatedLetters", "XYYZ", "", false, {"good", "need"}, {"game", "that"}},
        // A possessive's s is a letter of its own, unless the stem ends in it.
        CandidateCase{"Possessive", "XYZ'W", "", false, {"dog's", "man's"}, {"gas's"}},
        CandidateCase{"PossessiveOfAStemEndingInS", "XYZ'Z", "", false, {"gas's"}, {"dog's"}},
        // "teeth" is a dictionary word: never read a second time as "tee" + th.
        CandidateCase{"WholeWordOnce", "XYYXZ", "", false, {"teeth"}, {}},
        // Old verb forms: -eth after any stem, -th after one ending in e.
        CandidateCase{"OldVerbEth", "XYZABCD", "", false, {"walketh"}, {}},
        CandidateCase{"OldVerbThAfterE", "XYZABC", "", false, {"maketh"}, {"walkth"}},
        CandidateCase{"FixedCipherLetter", "XYZ", "XT", false, {"the", "two"}, {"and", "she"}},
        CandidateCase{"PlainLetterTakenElsewhere", "XYZ", "QE", false, {"and", "was"}, {"the"}},
        CandidateCase{"FixedLetterInTheTail", "XYZ'W", "WS", false, {"dog's"}, {}},
        CandidateCase{"TailLetterTakenElsewhere", "XYZ'W", "QS", false, {}, {"dog's"}},
        CandidateCase{"NoLetterStandsForItself", "THE", "", false, {"and"}, {"the", "she"}},
        CandidateCase{"AllowSelf", "THE", "", true, {"the", "she", "and"}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Fixed letters pick the readings out of their letters' groups: the same readings, in the same
// order, as a scan of them all, whichever fixed letter's group is the smaller.
TEST(FindsCandidates, FixedLettersKeepTheOrderOfTheFullList) {
  CandidateTable table(test::TestLexicon());
  const std::vector<std::string> all = Readings(table, {"All", "XYZW", "", false, {}, {}});
  ASSERT_FALSE(all.empty());
  for (const char* fixed : {"XT", "WS", "XT WS", "WS XT", "XT YH"}) {
    std::vector<std::string> expected;
    for (const std::string& text : all) {
      bool agrees = true;
      for (const char* f = fixed; f[0] != '\0'; f += f[2] == ' ' ? 3 : 2) {
        agrees = agrees && text[std::string_view("XYZW").find(f[0])] == f[1] - 'A' + 'a';
      }
      if (agrees) expected.push_back(text);
    }
    EXPECT_FALSE(expected.empty()) << fixed;
    EXPECT_EQ(Readings(table, {"Fixed", "XYZW", fixed, false, {}, {}}), expected) << fixed;
  }
}

}  // namespace
}  // namespace cluewright::solver
