// What reaches the terminal and the files the output goes to: a write that fails is an unreadable
// run with one line saying so, and control characters of a clue, an id or a file name never reach
// a terminal raw.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli.h"
#include "encipher.h"
#include "escaping_buffer.h"
#include "run_command.h"
#include "temp_folder.h"

namespace cluewright::cli {
namespace {

using solver::testing::Encipher;

// Takes `room` bytes, then fails every write, as a full disk does.
class FullBuffer : public std::streambuf {
 public:
  explicit FullBuffer(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (taken.size() >= room_) return traits_type::eof();
    taken.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::size_t room_;
};

struct Ran {
  int status;
  std::string out;
  std::string err;
};

Ran RunInto(std::streambuf& out_buffer, const std::vector<std::string>& args,
            bool out_is_terminal = false) {
  std::istringstream in;
  std::ostream out(&out_buffer);
  std::ostringstream err;
  const std::vector<std::string_view> views(args.begin(), args.end());
  Services services{{in, out, err, false, out_is_terminal},
                    test::TestWords(),
                    {testing::kNoWindowSave, ""},
                    testing::TestApp()};
  const int status = Run(views, services);
  return {status, {}, err.str()};
}

TEST(Output, AWriteThatFailsIsStatusThreeWithOneLine) {
  const test::TempFolder folder;
  std::string batch;
  for (int i = 0; i < 40; ++i) {
    batch += "q" + std::to_string(i) + "\t20\t" + Encipher("FORCE YOURSELF TO RELAX!") + "\t\n";
  }
  const std::string file = folder.Write("quips.tsv", batch);
  const std::vector<std::vector<std::string>> runs = {
      {Encipher("FORCE YOURSELF TO RELAX!")}, {"--batch", file}, {"--help"}, {"--pattern", "ABCA"}};
  for (const auto& args : runs) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{30}}) {
      FullBuffer full(room);
      const Ran ran = RunInto(full, args);
      EXPECT_EQ(ran.status, kUnreadable) << args[0] << ", room " << room;
      EXPECT_EQ(ran.err, "cluewright-solve: the output could not be written\n") << args[0];
    }
  }
  // Room enough: as ever.
  FullBuffer roomy(1 << 20);
  EXPECT_EQ(RunInto(roomy, runs[0]).status, kAnswered);
}

TEST(Output, ControlCharactersAreEscapedOnATerminalAndInMessages) {
  std::ostringstream shown;
  const Ran ran = RunInto(*shown.rdbuf(), {"AB\x1b[2JC\x07"}, true);
  EXPECT_EQ(ran.status, kAnswered) << ran.err;
  EXPECT_EQ(shown.str().find('\x1b'), std::string::npos) << shown.str();
  EXPECT_NE(shown.str().find("\\x1b[2"), std::string::npos)
      << shown.str();  // J is read as a letter
  EXPECT_NE(shown.str().find("\\x07"), std::string::npos) << shown.str();

  // Not a terminal: the output is the clue's own bytes, for the programs that read it.
  std::ostringstream piped;
  RunInto(*piped.rdbuf(), {"AB\x1b[2JC"}, false);
  EXPECT_NE(piped.str().find('\x1b'), std::string::npos);

  std::ostringstream ignored;
  const Ran missing = RunInto(*ignored.rdbuf(), {"--batch", "/nonexistent/\x1b]0;title\x07.tsv"});
  EXPECT_EQ(missing.status, kUnreadable);
  EXPECT_NE(missing.err.find("/nonexistent/\\x1b]0;title\\x07.tsv"), std::string::npos)
      << missing.err;
}

TEST(Output, EscapingKeepsLineBreaksTabsTheProgressBarAndText) {
  std::ostringstream to;
  {
    EscapingBuffer escaping(to.rdbuf());
    std::ostream out(&escaping);
    out << "a\tb\r[##]\n\xc3\xa9\xc2\x9b\xc2\xa0\x7f" << std::flush;
  }
  EXPECT_EQ(to.str(), "a\tb\r[##]\n\xc3\xa9\\u009b\xc2\xa0\\x7f");
}

}  // namespace
}  // namespace cluewright::cli
