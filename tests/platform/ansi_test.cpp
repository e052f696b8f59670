#include "ansi.h"

#include <gtest/gtest.h>

#include <string>

namespace cluewright::platform {
namespace {

struct ByteCase {
  const char* name;
  unsigned char byte;
  char16_t unicode;
};

class AnsiByteTest : public ::testing::TestWithParam<ByteCase> {};

// Fixed points of the code page, chosen at the edges of the 0x80-0x9F block where a shifted
// table would show first.
TEST_P(AnsiByteTest, MapsBothWays) {
  const ByteCase& row = GetParam();
  EXPECT_EQ(AnsiChar(row.byte), row.unicode);
  EXPECT_EQ(AnsiByte(row.unicode), row.byte);
}

INSTANTIATE_TEST_SUITE_P(
    Windows1252, AnsiByteTest,
    ::testing::Values(ByteCase{"Nul", 0x00, 0x0000}, ByteCase{"CapitalA", 0x41, u'A'},
                      ByteCase{"Delete", 0x7F, 0x007F}, ByteCase{"Euro", 0x80, 0x20AC},
                      ByteCase{"Undefined81", 0x81, 0x0081},
                      ByteCase{"CapitalSCaron", 0x8A, 0x0160},
                      ByteCase{"CapitalZCaron", 0x8E, 0x017D}, ByteCase{"TradeMark", 0x99, 0x2122},
                      ByteCase{"Undefined9D", 0x9D, 0x009D},
                      ByteCase{"CapitalYDiaeresis", 0x9F, 0x0178},
                      ByteCase{"NoBreakSpace", 0xA0, 0x00A0}, ByteCase{"SmallEAcute", 0xE9, 0x00E9},
                      ByteCase{"SmallYDiaeresis", 0xFF, 0x00FF}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AnsiTest, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string text = FromAnsi(all);
  ASSERT_EQ(text.size(), all.size());
  EXPECT_EQ(ToAnsi(text), all);
}

// The code page is a bijection between its 256 bytes and 256 code units; every other code
// unit is written as "?".
TEST(AnsiTest, EveryCodeUnitIsItsByteOrQuestionMark) {
  int representable = 0;
  for (char32_t u = 0; u <= 0xFFFF; ++u) {
    const auto c = static_cast<char16_t>(u);
    const std::string bytes = ToAnsi(std::u16string(1, c));
    ASSERT_EQ(bytes.size(), 1u);
    if (const auto byte = AnsiByte(c)) {
      ++representable;
      ASSERT_EQ(AnsiChar(*byte), c) << "code unit " << static_cast<unsigned>(u);
      ASSERT_EQ(static_cast<unsigned char>(bytes[0]), *byte);
    } else {
      ASSERT_EQ(bytes, "?") << "code unit " << static_cast<unsigned>(u);
    }
  }
  EXPECT_EQ(representable, 256);
}

TEST(AnsiTest, UnrepresentableInsideTextBecomesQuestionMark) {
  // A character beyond the 16-bit range is one character, one "?"; halves alone are one each.
  EXPECT_EQ(ToAnsi(u"a\u4E2Db\U0001F600c\u20AC"), "a?b?c\x80");
  EXPECT_EQ(ToAnsi(std::u16string{0xD83D, u'x', 0xDE00, 0xDE00, 0xD83D}), "?x???");
  EXPECT_EQ(FromAnsi("caf\xE9\r\n"), u"caf\u00E9\r\n");
}

TEST(AnsiTest, UpperCasesOnlyAsciiSmallLetters) {
  for (char16_t c = u'a'; c <= u'z'; ++c) EXPECT_EQ(AnsiUpper(c), c - u'a' + u'A');
  for (char16_t c : {u'A', u'Z', u'`', u'{', u'@', u'[', u'_', u'\u00E9', u'\u0131', u'\u017F'})
    EXPECT_EQ(AnsiUpper(c), c) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace cluewright::platform
