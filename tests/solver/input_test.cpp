/*
 * Checks the parsers that text from outside passes through: UTF-8 decoding and encoding, hint
 * lists, and tab-separated batch lines. The decoder reports failure as a byte offset, the other
 * two as a message that is empty on success. Tables of small rows pin the accepted forms and the
 * errors, and a last test runs all three parsers on large input.
 */
#include "input.h"

#include <gtest/gtest.h>

#include <random>

namespace cluewright::solver {
namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  // Byte offset of the first error, or empty when the bytes are valid.
  std::optional<std::size_t> error;
  std::u16string text;  // when valid
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

class DecodesUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(DecodesUtf8, ErrorOffsetOrText) {
  const Utf8Case& c = GetParam();
  std::u16string text;
  EXPECT_EQ(DecodeUtf8(c.bytes, text), c.error);
  if (!c.error) {
    EXPECT_EQ(text, c.text);
    // Encoding the decoded text must give back the very same bytes, so valid input survives the
    // round trip.
    EXPECT_EQ(EncodeUtf8(text), c.bytes);
  }
}

// The offset names the byte at which the sequence can no longer be valid, not always its first
// byte. In "xy" ED A0 80 the lead ED at 2 is allowed but A0 at 3 would form a surrogate, so 3 is
// expected. C0 can begin no valid sequence and is itself the error. For input cut short the offset
// is the length, 4 for "ok" E2 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodesUtf8,
    ::testing::Values(Utf8Case{"Ascii", "Q=T, it's", std::nullopt, u"Q=T, it's"},
                      Utf8Case{"TwoThreeAndFourBytes", "\xC3\xA9\xE2\x80\x99\xF0\x9F\x98\x80",
                               std::nullopt, u"\u00e9\u2019\U0001F600"},
                      Utf8Case{"LoneContinuation", "AB\x80", 2, {}},
                      Utf8Case{"OverlongTwoBytes", "A\xC0\xAF", 1, {}},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", 1, {}},
                      Utf8Case{"Surrogate", "xy\xED\xA0\x80", 3, {}},
                      Utf8Case{"PastLastCodePoint", "\xF4\x90\x80\x80", 1, {}},
                      Utf8Case{"CutShort", "ok\xE2\x80", 4, {}},
                      Utf8Case{"BadContinuation", "\xE2\x41\x80", 1, {}},
                      Utf8Case{"InvalidLead", "\xFF", 0, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(EncodesUtf8, UnpairedSurrogateBecomesReplacementCharacter) {
  // The expected literal is written in two pieces because A is a hex digit and would otherwise be
  // read as part of the escape before it.
  EXPECT_EQ(EncodeUtf8(std::u16string(1, u'\xD800') + u"A"),
            "\xEF\xBF\xBD"
            "A");
}

struct HintsCase {
  const char* name;
  const char* text;
  // Pairs of letter numbers counted from A = 0, with the letter left of the sign first: "Q=T" is
  // {16, 19}.
  std::vector<Hint> hints;  // expected, when well formed
  bool ok;
  friend void PrintTo(const HintsCase& c, std::ostream* os) { *os << c.name; }
};

class ParsesHints : public ::testing::TestWithParam<HintsCase> {};

TEST_P(ParsesHints, HintsOrMessage) {
  const HintsCase& c = GetParam();
  std::vector<Hint> hints;
  const std::string error = ParseHints(c.text, hints);
  // An empty message means success. The text is printed on a mismatch so that an unexpected
  // refusal explains itself.
  EXPECT_EQ(error.empty(), c.ok) << error;
  if (c.ok) {
    EXPECT_EQ(hints, c.hints);
  } else {
    EXPECT_NE(error.find("malformed hint"), std::string::npos);
  }
}

// Spaces and small letters are accepted, but each comma must be followed by another hint, and an
// empty text is malformed and not an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsesHints,
    ::testing::Values(HintsCase{"One", "Q=T", {{16, 19}}, true},
                      HintsCase{"SmallLettersAndSpaces", " q = t ,r=s", {{16, 19}, {17, 18}}, true},
                      HintsCase{"TwoWithComma", "q=t, R=S", {{16, 19}, {17, 18}}, true},
                      HintsCase{"Empty", "", {}, false},
                      HintsCase{"TrailingComma", "Q=T,", {}, false},
                      HintsCase{"WrongSign", "Q-T", {}, false},
                      HintsCase{"NotALetter", "Q=7", {}, false},
                      HintsCase{"TwoLetters", "QR=T", {}, false},
                      HintsCase{"NonAsciiLetter", "\xC3\xA9=T", {}, false}),
    [](const auto& row) { return std::string(row.param.name); });

struct BatchCase {
  const char* name;
  std::string line;
  bool ok;
  const char* id;
  const char* cipher;
  const char* hint;
  friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }
};

class ParsesBatchLine : public ::testing::TestWithParam<BatchCase> {};

TEST_P(ParsesBatchLine, ColumnsOrMessage) {
  const BatchCase& c = GetParam();
  BatchLine line;
  const std::string error = ParseBatchLine(c.line, line);
  // Stops the test on a mismatch, since the columns are worth comparing only when the line was
  // accepted as expected.
  ASSERT_EQ(error.empty(), c.ok) << error;
  if (c.ok) {
    EXPECT_EQ(line.id, c.id);
    EXPECT_EQ(line.cipher, c.cipher);
    EXPECT_EQ(line.hint, c.hint);
  } else {
    EXPECT_NE(error.find("expected 3 or 4"), std::string::npos) << error;
  }
}

// The second column is required but not compared. A carriage return at the end belongs to no
// column, whether the hint is there or not, and columns after the fourth are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsesBatchLine,
    ::testing::Values(
        BatchCase{"FourColumns", "q1\t20\tABC DEF\tA=B", true, "q1", "ABC DEF", "A=B"},
        BatchCase{"EmptyHint", "q1\t20\tABC\t", true, "q1", "ABC", ""},
        BatchCase{"FurtherColumnsIgnored", "q1\t20\tABC\tA=B\tTHE PLAIN\tmore", true, "q1", "ABC",
                  "A=B"},
        BatchCase{"CarriageReturn", "q1\t20\tABC\tA=B\r", true, "q1", "ABC", "A=B"},
        // The hint's tab dropped, as editors drop trailing tabs.
        BatchCase{"ThreeColumns", "q1\t20\tABC", true, "q1", "ABC", ""},
        BatchCase{"ThreeColumnsAndCarriageReturn", "q1\t20\tABC\r", true, "q1", "ABC", ""},
        BatchCase{"TwoColumns", "q1\t20", false, "", "", ""},
        BatchCase{"OneColumn", "just text", false, "", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// What a fuzzer would try first: a megabyte of random bytes and of one repeated piece.
TEST(ParsersOnLargeInput, FinishWithBoundedOutput) {
  // The fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(11);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::u16string text;
  const auto error = DecodeUtf8(noise, text);
  // Must hold before the offset is read on the next line, as an empty optional may not be
  // dereferenced.
  ASSERT_TRUE(error.has_value());
  EXPECT_LT(*error, noise.size());

  std::string many;
  while (many.size() < (1 << 20)) many += "Q=T,";
  std::vector<Hint> hints;
  EXPECT_FALSE(ParseHints(many, hints).empty());  // the trailing comma
  // Each four-character piece yields one hint. The text ends at exactly 1048576 characters, so
  // 262144 hints are in the list although the parse as a whole fails.
  EXPECT_EQ(hints.size(), many.size() / 4);

  BatchLine line;
  // Cut before the first tab, the noise is a single column and must be refused, however long it
  // is.
  EXPECT_FALSE(ParseBatchLine(noise.substr(0, noise.find('\t')), line).empty());
}

}  // namespace
}  // namespace cluewright::solver
