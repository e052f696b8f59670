// The option table against what reads it: the parser, --help and the manual page.
#include "options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace cluewright::cli {
namespace {

// One command line with the parse expected of it, flattened to text so that a row stays readable.
// An empty error means that the parse must succeed.
struct ParseCase {
  const char* name;
  std::vector<std::string_view> args;
  std::string options;   // "name=value" each, separated by spaces
  std::string operands;  // separated by "|"
  std::string error;
};

class ParsesCommandLine : public ::testing::TestWithParam<ParseCase> {};

// Turns the parsed line back into the row's text form and compares the two, which checks the order
// of options and operands as well as their values.
TEST_P(ParsesCommandLine, AsGetoptLongWouldButForOptionalFiles) {
  const ParseCase& c = GetParam();
  CommandLine line;
  EXPECT_EQ(ParseCommandLine(c.args, line), c.error);
  // After an expected error the contents of the parsed line are not looked at, so nothing may be
  // relied on there.
  if (!c.error.empty()) return;
  std::string options, operands;
  // The name comes from the option's table entry, so "-h" shows up as "help=". An option without a
  // value still gets its '='.
  for (const GivenOption& o : line.options) {
    options += (options.empty() ? "" : " ") + std::string(o.spec->name) + "=" + o.value;
  }
  for (const std::string& operand : line.operands) {
    operands += (operands.empty() ? "" : "|") + operand;
  }
  EXPECT_EQ(options, c.options);
  EXPECT_EQ(operands, c.operands);
}

// The rows mark where arguments change their role: a required value is taken even if it looks like
// an option ("--hint -h"), an optional file only after '=', and everything after "--" is an
// operand.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsesCommandLine,
    ::testing::Values(
        ParseCase{"ValueAsNextArgument", {"--top", "3", "ABC"}, "top=3", "ABC", ""},
        ParseCase{"ValueAfterEquals", {"--top=3"}, "top=3", "", ""},
        ParseCase{"ValueThatLooksLikeAnOption", {"--hint", "-h"}, "hint=-h", "", ""},
        ParseCase{"ShortHelp", {"-h"}, "help=", "", ""},
        ParseCase{"OptionalFileAfterEquals", {"--to-save=f.sav"}, "to-save=f.sav", "", ""},
        // The next argument is the clue, as it would be after any option without a value.
        ParseCase{"OptionalFileNeverTakesTheNextArgument",
                  {"--to-save", "ABC DEF", "--from-save", "x.sav"},
                  "to-save= from-save=",
                  "ABC DEF|x.sav",
                  ""},
        ParseCase{"OptionsAmongOperands", {"ABC", "--check", "DEF"}, "check=", "ABC|DEF", ""},
        ParseCase{"DoubleDashEndsOptions", {"--", "--top", "-h"}, "", "--top|-h", ""},
        ParseCase{"LoneDashIsAnOperand", {"-"}, "", "-", ""},
        ParseCase{"UnknownLong", {"--fast"}, "", "", "unknown option --fast (see --help)"},
        ParseCase{
            "UnknownLongWithValue", {"--fast=1"}, "", "", "unknown option --fast (see --help)"},
        ParseCase{"UnknownShort", {"-x"}, "", "", "unknown option -x (see --help)"},
        ParseCase{"NoBundles", {"-hh"}, "", "", "unknown option -hh (see --help)"},
        ParseCase{"MissingValue", {"ABC", "--top"}, "", "", "--top needs a value"},
        ParseCase{"UnwantedValue", {"--check=yes"}, "", "", "--check takes no value"},
        ParseCase{"EmptyFileAfterEquals",
                  {"--to-save="},
                  "",
                  "",
                  "--to-save= needs a file name after the '='"}),
    [](const auto& row) { return std::string(row.param.name); });

// The path is a macro set outside the source. If the file cannot be opened the text is empty, and
// the table test then fails at its first option.
std::string ManPage() {
  std::ifstream in(CLUEWRIGHT_MAN_PAGE);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each option the manual page lists, by long name, with the tag line that lists it.
std::map<std::string, std::string> ManPageOptions() {
  std::map<std::string, std::string> tags;
  std::istringstream page(ManPage());
  const std::regex long_name(R"(--([a-z][a-z-]*))");
  // True for the one line after ".TP", the macro whose next line is the tag of a tagged paragraph.
  // Option names in running text are thereby ignored.
  bool tag_next = false;
  for (std::string line; std::getline(page, line);) {
    if (tag_next) {
      // The page writes a hyphen as "\-", so "\-\-to\-save" becomes "--to-save" before the search.
      // The result needs a name of its own because the regex iterator keeps pointing into it.
      const std::string plain = std::regex_replace(line, std::regex(R"(\\-)"), "-");
      for (std::sregex_iterator it(plain.begin(), plain.end(), long_name), end; it != end; ++it) {
        // Keeps the raw line, not the unescaped one, since the table test looks for the font
        // escapes and "\-" in it.
        tags[(*it)[1]] = line;
      }
    }
    tag_next = line == ".TP";
  }
  return tags;
}

// Checks both directions: each table entry against its tag line, then the two sets of names, which
// also catches an option that only the page has.
TEST(OptionTable, TheManualPageListsEveryOptionAsTheTableHasIt) {
  const auto tags = ManPageOptions();
  std::set<std::string> table;
  for (const OptionSpec& o : OptionTable()) {
    const std::string name(o.name);
    table.insert(name);
    // Stops the test here, as the lookup below would throw for a name that is missing.
    ASSERT_TRUE(tags.contains(name)) << "--" << name << " is not in the manual page";
    const std::string& tag = tags.at(name);
    // In the page's markup "\fI" starts the italic value name. No value means none of it, a
    // required value follows a space, and an optional file stands in brackets with its '='.
    switch (o.takes) {
      case Takes::kNothing:
        EXPECT_EQ(tag.find("\\fI"), std::string::npos) << tag;
        break;
      case Takes::kValue:
        EXPECT_NE(tag.find("\\fR \\fI"), std::string::npos) << tag;
        break;
      case Takes::kOptionalFile:
        EXPECT_NE(tag.find("[=\\fI" + std::string(o.value) + "\\fR]"), std::string::npos) << tag;
        break;
    }
    if (o.short_name != '\0') {
      EXPECT_NE(tag.find(std::string("\\fB\\-") + o.short_name + "\\fR"), std::string::npos) << tag;
    }
  }
  std::set<std::string> listed;
  for (const auto& [name, tag] : tags) listed.insert(name);
  EXPECT_EQ(listed, table);
}

// What --help shows is what the parser takes, each option once.
TEST(OptionTable, HelpListsEveryOptionTheParserTakes) {
  std::istringstream help(UsageText());
  // A multiset keeps repeats, so an option listed twice in the help text differs from the table,
  // where it stands once.
  std::multiset<std::string> shown;
  // Group 2 is the long name and group 3 the value part, if there is one. The two spaces at the
  // end separate the option from its description.
  const std::regex option_line(R"(^  (-[a-z], )?--([a-z-]+)(\[=FILE\]| [A-Z=]+)?  )");
  for (std::string line; std::getline(help, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, option_line)) continue;
    shown.insert(m[2]);
    // A required value starts with a space in the help text, so a line with "--top N" is tried as
    // "--top=1". "[=FILE]" starts with a bracket, and that option is tried bare.
    const bool wants_value = m[3].length() > 0 && m[3].str()[0] == ' ';
    // Kept in a named string because the parser is handed a view into it.
    const std::string arg = "--" + std::string(m[2]) + (wants_value ? "=1" : "");
    CommandLine parsed;
    EXPECT_EQ(ParseCommandLine(std::vector<std::string_view>{arg}, parsed), "") << line;
  }
  std::multiset<std::string> table;
  for (const OptionSpec& o : OptionTable()) table.insert(std::string(o.name));
  EXPECT_EQ(shown, table);
}

}  // namespace
}  // namespace cluewright::cli
