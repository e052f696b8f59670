/*
 * Checks the way from a context number to a help page, and the parsing of the contents tree.
 * ResolveTopic and ContextPath are first tried on small tables made by hand; ChmFile, which gives
 * the topic for a number, is then opened on a fixture, on files that ChmWriter makes and on the
 * shipped help. ParseSitemap is tried on short pieces of HTML and on one nested very deeply, and
 * its result for the shipped contents is used to look for missing pages. Tests that write files
 * share one folder per process, so each needs file names of its own.
 */
#include "chm_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "chm_writer.h"
#include "sitemap.h"

namespace cluewright::platform::helpviewer {
namespace {

using helpviewer_test::ChmWriter;

// The process number in the folder name keeps test programs that run at the same time from
// overwriting each other's files. Only the folder is created, not the file, which the test for an
// absent file relies on.
std::filesystem::path TempFile(const std::string& name) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("helpviewer_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder / name;
}

struct ResolveCase {
  const char* name;
  // The path as a help compiler may have stored it: relative or absolute, with either slash,
  // perhaps with an anchor.
  const char* path;
  const char* expected;  // nullptr: no topic
};

class ResolveTopicTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTopicTest, FindsTheStoredObject) {
  // Two objects are called start.htm, one at the root and one under /html, so that a match on the
  // bare file name would pick the wrong one in some rows.
  const std::vector<std::string> objects{"/start.htm", "/html/start.htm", "/html/sub/page.htm",
                                         "/Tips.htm"};
  const auto topic = ResolveTopic(GetParam().path, objects);
  if (GetParam().expected == nullptr) {
    // The streamed text is evaluated only when the expectation fails, and then topic holds a
    // value, so the dereference is valid.
    EXPECT_FALSE(topic) << *topic;
  } else {
    ASSERT_TRUE(topic);
    EXPECT_EQ(*topic, GetParam().expected);
  }
}

// For /home/me/project/html/start.htm both /html/start.htm and /start.htm are stored tails, and
// the longer wins. /home/me/restart.htm ends in the letters start.htm, but a tail has to begin at
// a slash, so it finds nothing. OtherCase expects the spelling of the stored object, not that of
// the request.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveTopicTest,
    testing::Values(
        ResolveCase{"Relative", "start.htm", "/start.htm"},
        ResolveCase{"RelativeInFolder", "html/start.htm", "/html/start.htm"},
        ResolveCase{"Backslashes", "html\\sub\\page.htm", "/html/sub/page.htm"},
        ResolveCase{"OtherCase", "TIPS.HTM", "/Tips.htm"},
        ResolveCase{"AnchorKept", "html\\start.htm#step2", "/html/start.htm#step2"},
        ResolveCase{"AbsoluteLongestTailWins", "/home/me/project/html/start.htm",
                    "/html/start.htm"},
        ResolveCase{"AbsoluteAtProjectRoot", "/home/me/project/start.htm", "/start.htm"},
        ResolveCase{"DriveLetter", "C:\\Help\\html\\sub\\page.htm", "/html/sub/page.htm"},
        ResolveCase{"OnlyWholeNamesMatch", "/home/me/restart.htm", nullptr},
        ResolveCase{"NotStored", "missing.htm", nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ContextPath, ReadsTheEntryOfTheNumber) {
  // The leading zero byte makes offset 0 the empty text. "a.htm" then starts at 1 and its closing
  // zero is at 6, so the second path starts at 7, the offset its pair gives.
  const std::string strings = std::string(1, '\0') + "a.htm" + '\0' + "b\\c.htm" + '\0';
  // Byte count, then (1001, 1) and (1002, 7).
  const std::string ivb("\x10\0\0\0\xE9\x03\0\0\x01\0\0\0\xEA\x03\0\0\x07\0\0\0", 20);
  EXPECT_EQ(ContextPath(ivb, strings, 1001), "a.htm");
  EXPECT_EQ(ContextPath(ivb, strings, 1002), "b\\c.htm");
  EXPECT_FALSE(ContextPath(ivb, strings, 1003));
  // A count that claims only the first pair hides the second.
  EXPECT_FALSE(ContextPath(std::string("\x08", 1) + ivb.substr(1), strings, 1002));
  // An offset past the end of #STRINGS, and an entry that names the empty text.
  EXPECT_FALSE(ContextPath(ivb, strings.substr(0, 7), 1002));
  // One byte is left, at index 0, so the offset 1 stored for number 1001 is already the end of the
  // table.
  EXPECT_FALSE(ContextPath(ivb, strings.substr(0, 1), 1001));
  // Three bytes are too few even for the four-byte count at the front.
  EXPECT_FALSE(ContextPath(ivb.substr(0, 3), strings, 1001));
}

TEST(ChmFile, ChmcmdFileMapsItsAbsolutePaths) {
  const auto file = ChmFile::Open(FIXTURE_CHM);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->TopicForContext(1001), "/start.htm");
  EXPECT_EQ(file->TopicForContext(1002), "/window.htm");
  EXPECT_EQ(file->TopicForContext(1003), "/other/deep.htm");
  // Numbers that are not in the table, 0 among them, give no topic, not a default page.
  EXPECT_FALSE(file->TopicForContext(1004));
  EXPECT_FALSE(file->TopicForContext(0));

  EXPECT_EQ(file->System().title, "Fixture Help");
  EXPECT_EQ(file->System().contents_file, "contents.hhc");
  const auto page = file->Read("/other/deep.htm");
  ASSERT_TRUE(page);
  EXPECT_NE(page->find("<h1>Deep page</h1>"), std::string::npos);
  // Compressed, this page unpacks to more than the whole file holds.
  const auto long_page = file->Read("/long.htm");
  ASSERT_TRUE(long_page);
  // The limit on claimed lengths therefore cannot simply be the size of the file: a compressed
  // object may rightly be longer. The test on false claims below holds the other side of this
  // rule.
  EXPECT_GT(long_page->size(), std::filesystem::file_size(FIXTURE_CHM));
  // The marker stands at the end of the page, so finding it shows that the text was unpacked to
  // its end.
  EXPECT_NE(long_page->find("<p id=\"end\">"), std::string::npos);
  const auto picture = file->Read("/other/dot.png");
  ASSERT_TRUE(picture);
  // Skips the first byte of the PNG signature, which is not a letter; the three after it spell the
  // name.
  EXPECT_EQ(picture->substr(1, 3), "PNG");
  for (const auto& object : file->Objects()) {
    // Names that begin with /# or /$ belong to the file format and must not be listed as pages.
    // For a bare "/" the index 1 reads the string's closing zero, which std::string permits.
    EXPECT_TRUE(object.starts_with('/') && object[1] != '#' && object[1] != '$') << object;
  }
}

TEST(ChmFile, RelativePathsOfOtherCompilersMap) {
  ChmWriter writer;
  writer.Add("/html/start.htm", "<h1>Start</h1>");
  writer.Add("/html/more.htm", "<h1>More</h1>");
  // ContextPaths is a map, so the table is written in the order 7, 1001, 1002. Number 7 has an
  // entry whose page was never added, and it must give no topic rather than a path that cannot be
  // read.
  writer.AddContexts({{1001, "html\\start.htm"}, {1002, "html/more.htm#second"}, {7, "gone.htm"}});
  writer.AddSystem("toc.hhc", "Written Help");
  const auto path = TempFile("relative.chm");
  writer.Write(path);

  const auto file = ChmFile::Open(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->TopicForContext(1001), "/html/start.htm");
  EXPECT_EQ(file->TopicForContext(1002), "/html/more.htm#second");
  EXPECT_FALSE(file->TopicForContext(7));
  EXPECT_EQ(file->Read("/html/more.htm"), "<h1>More</h1>");
  EXPECT_EQ(file->System().title, "Written Help");
  // The tables added above are objects in the file too, yet only the two pages are listed, in the
  // order of their names.
  EXPECT_EQ(file->Objects(), (std::vector<std::string>{"/html/more.htm", "/html/start.htm"}));
}

// With no tables at all the file must still open; a lookup then gives nothing instead of failing.
TEST(ChmFile, FileWithoutContextTablesMapsNothing) {
  ChmWriter writer;
  writer.Add("/start.htm", "<h1>Start</h1>");
  const auto path = TempFile("no_tables.chm");
  writer.Write(path);
  const auto file = ChmFile::Open(path);
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->TopicForContext(1001));
  EXPECT_FALSE(file->Read("/missing.htm"));
}

// The length of an object is the file's own word; a false one must not size an allocation.
TEST(ChmFile, ObjectsClaimingMoreThanTheFileHoldsAreUnreadable) {
  ChmWriter writer;
  writer.Add("/start.htm", "<h1>Start</h1>");
  writer.Add("/huge.htm", "<h1>Huge</h1>");
  writer.Add("/endless.htm", "<h1>Endless</h1>");
  writer.AddSystem("", "Claiming Help");
  // Claim changes only the length in the directory. ChmWriter still advances offsets by the bytes
  // really stored, so the pages after a false entry stay where the directory says.
  writer.Claim("/huge.htm", std::uint64_t{1} << 40);
  // The largest 64-bit length also tries the arithmetic. This page lies at offset 27 of the
  // content, and 27 plus this length wraps round to 26, so a check that simply added the two would
  // let it through.
  writer.Claim("/endless.htm", ~std::uint64_t{0});
  writer.Claim("/#SYSTEM", std::uint64_t{1} << 40);
  const auto path = TempFile("claiming.chm");
  writer.Write(path);

  const auto file = ChmFile::Open(path);
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->Read("/huge.htm"));
  EXPECT_FALSE(file->Read("/endless.htm"));
  // A false length on #SYSTEM costs the title but does not stop the file from opening.
  EXPECT_EQ(file->System().title, "");
  EXPECT_EQ(file->Read("/start.htm"), "<h1>Start</h1>");
}

TEST(ChmFile, OtherFilesDoNotOpen) {
  const auto text = TempFile("not_help.chm");
  // The temporary stream is destroyed at the end of the statement, so the text is on disk before
  // Open looks at it.
  std::ofstream(text) << "This is a text file, not compiled help.\n";
  EXPECT_FALSE(ChmFile::Open(text));
  EXPECT_FALSE(ChmFile::Open(TempFile("absent.chm")));
  EXPECT_FALSE(ChmFile::Open(text.parent_path()));
}

// The help file the program ships: its numbers map, and nothing it points at is missing.
TEST(ShippedHelp, MapsTheProgramsNumbersAndHasNoBrokenLinks) {
  const auto file = ChmFile::Open(SHIPPED_CHM);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->TopicForContext(1001), "/welcome.htm");
  EXPECT_EQ(file->TopicForContext(1002), "/main_window.htm");

  // Both iterators have to belong to the same vector, so this line relies on Objects() returning a
  // reference, not a fresh copy.
  const std::set<std::string> stored(file->Objects().begin(), file->Objects().end());
  // The contents file is named without a leading slash, while stored objects have one. The same
  // holds for the links compared below.
  const auto contents = file->Read("/" + file->System().contents_file);
  ASSERT_TRUE(contents);
  // A stack of entries still to visit stands in for recursion; the order of the visits does not
  // matter to the check.
  std::vector<SitemapEntry> pending = ParseSitemap(*contents);
  ASSERT_FALSE(pending.empty());
  while (!pending.empty()) {
    // The entry is moved out before the pop, because pushing its children may reallocate the
    // vector and would leave a reference into it dangling.
    SitemapEntry entry = std::move(pending.back());
    pending.pop_back();
    // A heading that only groups other entries has no page of its own.
    if (!entry.local.empty()) {
      EXPECT_TRUE(stored.contains("/" + entry.local)) << entry.local;
    }
    for (auto& child : entry.children) pending.push_back(std::move(child));
  }

  // Group 1 is the target without its anchor: href="page.htm#top" gives page.htm. A target with a
  // colon, such as a web address, does not match, nor does a bare "#top", since at least one
  // character must come before the "#".
  const std::regex reference(R"re((?:href|src)="([^"#:]+)(?:#[^"]*)?")re", std::regex::icase);
  for (const auto& object : stored) {
    if (!object.ends_with(".htm")) continue;
    const std::string page = *file->Read(object);
    EXPECT_NE(page.find("<title>"), std::string::npos) << object;
    // The iterator keeps references to the page and the expression, so both have to be named
    // objects that outlive the loop.
    for (std::sregex_iterator it(page.begin(), page.end(), reference), end; it != end; ++it) {
      // The target is looked up from the root of the help file, whichever page holds the link.
      EXPECT_TRUE(stored.contains("/" + (*it)[1].str())) << object << " points at " << (*it)[1];
    }
  }
}

struct SitemapCase {
  const char* name;
  const char* html;
  const char* expected;  // entries as "name=local", children in brackets
};

// Turns a tree into one line, calling itself for the children, so that a failure shows the whole
// shape. A heading without a page and with one child reads "Part=[A=a.htm]".
std::string Describe(const std::vector<SitemapEntry>& entries) {
  std::string result;
  for (const auto& entry : entries) {
    if (!result.empty()) result += ' ';
    result += entry.name + '=' + entry.local;
    if (!entry.children.empty()) result += '[' + Describe(entry.children) + ']';
  }
  return result;
}

class SitemapTest : public testing::TestWithParam<SitemapCase> {};

TEST_P(SitemapTest, ReadsTheTree) {
  EXPECT_EQ(Describe(ParseSitemap(GetParam().html)), GetParam().expected);
}

// The rows vary what real contents files vary: case of tags, kind of quotes or none, and entities.
// An object inside an HTML comment and one of type text/site properties must add no entry, and a
// closing tag with no open list must be ignored.
INSTANTIATE_TEST_SUITE_P(
    Contents, SitemapTest,
    testing::Values(
        SitemapCase{"Flat",
                    R"(<ul><li><object type="text/sitemap"><param name="Name" value="A">)"
                    R"(<param name="Local" value="a.htm"></object>)"
                    R"(<li><object type="text/sitemap"><param name="Name" value="B">)"
                    R"(<param name="Local" value="b.htm"></object></ul>)",
                    "A=a.htm B=b.htm"},
        SitemapCase{"NestedUnderHeading",
                    R"(<UL><LI><OBJECT type="text/sitemap"><PARAM name="Name" value="Part">)"
                    R"(</OBJECT><UL><LI><OBJECT type="text/sitemap">)"
                    R"(<PARAM name="Name" value="A"><PARAM name="Local" value="a.htm">)"
                    R"(</OBJECT></UL><LI><OBJECT type="text/sitemap">)"
                    R"(<PARAM name="Name" value="B"><PARAM name="Local" value="b.htm">)"
                    R"(</OBJECT></UL>)",
                    "Part=[A=a.htm] B=b.htm"},
        SitemapCase{"QuotingAndEntities",
                    "<ul><li><object type='text/sitemap'><param name=Name value='Q &amp; A'>"
                    "<param name=\"Local\" value=qa.htm></object></ul>",
                    "Q & A=qa.htm"},
        SitemapCase{"PropertiesAndCommentsSkipped",
                    R"(<object type="text/site properties"><param name="Name" value="X">)"
                    R"(</object><!-- <object type="text/sitemap"> --><ul><li>)"
                    R"(<object type="text/sitemap"><param name="Name" value="A">)"
                    R"(<param name="Local" value="a.htm"></object></ul>)",
                    "A=a.htm"},
        SitemapCase{"StrayClosingList",
                    R"(</ul><ul><li><object type="text/sitemap"><param name="Name" value="A">)"
                    R"(</object></ul></ul>)",
                    "A="},
        SitemapCase{"Empty", "<html><body></body></html>", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Whatever walks the tree recurses once a level: lists nested without end are kept to a depth,
// and their closing tags still close the lists they opened.
TEST(Sitemap, DeepNestingIsCappedAndItsListsStillClose) {
  constexpr std::size_t kLevels = 100'000;
  const auto entry = [](const std::string& name) {
    return R"(<li><object type="text/sitemap"><param name="Name" value=")" + name +
           R"("></object>)";
  };
  std::string html = "<ul>";
  for (std::size_t i = 0; i < kLevels; ++i) html += entry(std::to_string(i)) + "<ul>";
  // One list is open at the start and each entry opened another, which makes kLevels + 1. Closing
  // kLevels - 1 leaves two open: the outermost and the one under entry 0. "Second level" thus
  // belongs beside entry 1, and "First level" beside entry 0.
  for (std::size_t i = 1; i < kLevels; ++i) html += "</ul>";
  html += entry("Second level") + "</ul>" + entry("First level") + "</ul>";

  const auto root = ParseSitemap(html);
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root[1].name, "First level");
  ASSERT_EQ(root[0].children.size(), 2u);
  EXPECT_EQ(root[0].children[1].name, "Second level");

  const std::vector<SitemapEntry>* level = &root;
  // The root list counts as depth 1, so the list at depth d begins with entry d - 1.
  std::size_t depth = 1;
  for (; !level->front().children.empty(); ++depth) level = &level->front().children;
  EXPECT_EQ(depth, kMaxSitemapDepth);
  // The deepest level kept holds every entry below it, in order.
  ASSERT_EQ(level->size(), kLevels - kMaxSitemapDepth + 1);
  // Were the cap 3, the third list would begin with entry 2 and run to 99999, which is 99998
  // entries.
  EXPECT_EQ(level->front().name, std::to_string(kMaxSitemapDepth - 1));
  EXPECT_EQ(level->back().name, std::to_string(kLevels - 1));
}

}  // namespace
}  // namespace cluewright::platform::helpviewer
