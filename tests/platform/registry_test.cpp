/*
 * Exercises a Registry through its Windows-style calls: a key is opened with an access mask, its
 * value is queried through the handle, and the handle is closed. The registry learns from a
 * callback whether the caller is elevated, and the tests pin the result code for each refusal as
 * well as the number of handles left open. The last tests do the same on a registry that
 * MachineRegistry fills from a list of candidate programs.
 */
#include "registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace cluewright::platform {
namespace {

constexpr const char* kMsinfo = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// Read rights together with write rights, as a caller that reads the key asks for them.
constexpr std::uint32_t kReadAndWrite = 0x2003F;

// Copies just the characters of the view and adds no terminator, so a value ends in a NUL only
// when the text passed in holds one.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

Registry Filled(bool elevated) {
  // The callback holds its own copy of `elevated`, because it lives on in the returned registry
  // after the parameter is gone.
  Registry registry([elevated] { return elevated; });
  // The explicit length 3 keeps the NUL in the data; built from the bare literal, the string would
  // stop at "/x".
  registry.SetValue(HKEY_LOCAL_MACHINE, kMsinfo, "PATH", REG_SZ, Bytes(std::string("/x\0", 3)));
  return registry;
}

struct OpenCase {
  std::string name;
  std::string path;
  std::uint32_t access;
  bool elevated;
  std::int32_t expected;
};

class RegistryOpen : public testing::TestWithParam<OpenCase> {};

TEST_P(RegistryOpen, AnswersWithTheRegistrysResultCodes) {
  const OpenCase& c = GetParam();
  Registry registry = Filled(c.elevated);
  HKEY key = 0;
  EXPECT_EQ(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, c.path.c_str(), 0, c.access, &key),
            c.expected);
  // A refused open must not leave a handle behind, so the count is 1 after success and 0 after
  // each error.
  EXPECT_EQ(registry.OpenKeyCount(), c.expected == ERROR_SUCCESS ? 1u : 0u);
}

// Keys above a stored value can be opened too, but names match by whole parts:
// "SOFTWARE\Microsoft" opens and "SOFTWARE\Micro" does not. One write right is enough for a
// refusal without elevation. In the last row both errors would apply, and the missing key is
// reported ahead of the denied access.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryOpen,
    testing::Values(
        OpenCase{"ReadMask", kMsinfo, KEY_READ, false, ERROR_SUCCESS},
        OpenCase{"PathInOtherCase", "software\\MICROSOFT\\shared tools\\msinfo", KEY_READ, false,
                 ERROR_SUCCESS},
        OpenCase{"KeyAboveAValue", "SOFTWARE\\Microsoft", KEY_READ, false, ERROR_SUCCESS},
        OpenCase{"MissingKey", "SOFTWARE\\Microsoft\\Shared Tools Location", KEY_READ, false,
                 ERROR_FILE_NOT_FOUND},
        OpenCase{"PartOfAName", "SOFTWARE\\Micro", KEY_READ, false, ERROR_FILE_NOT_FOUND},
        OpenCase{"ReadAndWriteNotElevated", kMsinfo, kReadAndWrite, false, ERROR_ACCESS_DENIED},
        OpenCase{"SetValueNotElevated", kMsinfo, KEY_SET_VALUE, false, ERROR_ACCESS_DENIED},
        OpenCase{"CreateSubKeyNotElevated", kMsinfo, KEY_CREATE_SUB_KEY, false,
                 ERROR_ACCESS_DENIED},
        OpenCase{"CreateLinkNotElevated", kMsinfo, KEY_CREATE_LINK, false, ERROR_ACCESS_DENIED},
        OpenCase{"ReadAndWriteElevated", kMsinfo, kReadAndWrite, true, ERROR_SUCCESS},
        OpenCase{"WriteMaskOnMissingKey", "SOFTWARE\\Nothing", kReadAndWrite, false,
                 ERROR_FILE_NOT_FOUND}),
    [](const testing::TestParamInfo<OpenCase>& row) { return row.param.name; });

// Starts each test with one value of three bytes and one handle, key_, opened for reading without
// elevation. Tests that count open keys must reckon with that handle.
class RegistryQuery : public testing::Test {
 protected:
  RegistryQuery() {
    // "abc" is stored without a terminator, which is why the tests below expect a size of 3 and
    // not 4.
    registry_.SetValue(HKEY_LOCAL_MACHINE, kMsinfo, "PATH", REG_EXPAND_SZ, Bytes("abc"));
    EXPECT_EQ(registry_.RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMsinfo, 0, KEY_READ, &key_),
              ERROR_SUCCESS);
  }

  Registry registry_{[] { return false; }};
  HKEY key_ = 0;
};

TEST_F(RegistryQuery, GivesTheStoredBytesTypeAndSize) {
  std::uint8_t buffer[8] = {};
  std::uint32_t type = 0;
  std::uint32_t size = sizeof buffer;
  // The value was stored as "PATH"; asking for "path" shows that value names ignore case, as key
  // names do.
  ASSERT_EQ(registry_.RegQueryValueExA(key_, "path", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_EXPAND_SZ);
  EXPECT_EQ(size, 3u);
  // Four bytes are compared although the size is 3: the last one must still be zero, so nothing
  // else was written right after the data.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), std::string("abc\0", 4));
}

TEST_F(RegistryQuery, TooSmallABufferAsksForMoreAndTellsTheSize) {
  std::uint8_t buffer[2] = {};
  std::uint32_t size = sizeof buffer;
  // `size` goes in as the buffer's capacity, 2, and comes back as the size needed, 3. A caller can
  // then retry with a large enough buffer.
  EXPECT_EQ(registry_.RegQueryValueExA(key_, "PATH", nullptr, nullptr, buffer, &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 3u);
  // The buffer began as zeros, so a zero here shows that the first byte of "abc" was not copied in
  // part.
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(RegistryQuery, MissingValueIsNotFound) {
  std::uint8_t buffer[8] = {};
  std::uint32_t size = sizeof buffer;
  // "MSINFO" is the last part of the key's own path, not the name of a value in it.
  EXPECT_EQ(registry_.RegQueryValueExA(key_, "MSINFO", nullptr, nullptr, buffer, &size),
            ERROR_FILE_NOT_FOUND);
}

// The rights asked for at opening stay with the handle. Listing subkeys is granted without
// elevation, yet that handle may not read values, while key_ on the same key may.
TEST_F(RegistryQuery, NeedsAKeyOpenedForQueries) {
  HKEY listing_only = 0;
  ASSERT_EQ(registry_.RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMsinfo, 0, KEY_ENUMERATE_SUB_KEYS,
                                    &listing_only),
            ERROR_SUCCESS);
  std::uint32_t size = 0;
  EXPECT_EQ(registry_.RegQueryValueExA(listing_only, "PATH", nullptr, nullptr, nullptr, &size),
            ERROR_ACCESS_DENIED);
}

TEST_F(RegistryQuery, ClosedKeyIsNoLongerAHandle) {
  EXPECT_EQ(registry_.RegCloseKey(key_), ERROR_SUCCESS);
  EXPECT_EQ(registry_.OpenKeyCount(), 0u);
  std::uint32_t size = 0;
  EXPECT_EQ(registry_.RegQueryValueExA(key_, "PATH", nullptr, nullptr, nullptr, &size),
            ERROR_INVALID_HANDLE);
  // Closing twice is reported as an error, so a handle that has been closed is not accepted a
  // second time.
  EXPECT_EQ(registry_.RegCloseKey(key_), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryQuery, OpensBelowAnOpenKey) {
  HKEY parent = 0;
  HKEY child = 0;
  ASSERT_EQ(
      registry_.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft", 0, KEY_READ, &parent),
      ERROR_SUCCESS);
  // The path is taken relative to the parent handle, so "Shared Tools\Msinfo" below
  // "Software\Microsoft" reaches the key stored under the full path.
  ASSERT_EQ(registry_.RegOpenKeyExA(parent, "Shared Tools\\Msinfo", 0, KEY_READ, &child),
            ERROR_SUCCESS);
  std::uint32_t size = 0;
  // With no data buffer the call succeeds and only tells the size, even though `size` goes in as
  // 0.
  EXPECT_EQ(registry_.RegQueryValueExA(child, "PATH", nullptr, nullptr, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
}

// Reads "PATH" as the About box does after the fix: non-elevated, read mask only.
std::string ReadPath(Registry& registry, std::uint32_t access, std::int32_t& open_result) {
  HKEY key = 0;
  // The open's result goes out through the parameter because an empty return text alone cannot
  // tell a refused open from an unreadable value.
  open_result = registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMsinfo, 0, access, &key);
  if (open_result != ERROR_SUCCESS) return {};
  char buffer[1024] = {};
  std::uint32_t type = 0;
  std::uint32_t size = sizeof buffer;
  const auto read = registry.RegQueryValueExA(key, "PATH", nullptr, &type,
                                              reinterpret_cast<std::uint8_t*>(buffer), &size);
  // Closed before the result is judged, so the handle is released whether or not the query
  // succeeded.
  registry.RegCloseKey(key);
  // Built from `size` and not from the first NUL, so a terminator stored with the value stays in
  // the returned text.
  return read == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer, size) : std::string();
}

// Candidates are tried in order: the missing path and the file without execute permission are
// passed over, `tool` is taken, and `later` is not considered although it would do.
TEST(MachineRegistry, NamesTheFirstInstalledSystemInfoProgram) {
  const test::TempFolder folder;
  const std::string not_executable = folder.Write("plain", "data", 0644);
  const std::string tool = folder.Write("tool", "#!/bin/sh\n", 0755);
  const std::string later = folder.Write("later", "#!/bin/sh\n", 0755);
  const std::string missing = folder.Path("missing");
  // These are views into the strings above, which must therefore stay alive while the array is in
  // use.
  const std::string_view candidates[] = {missing, not_executable, tool, later};

  Registry registry = MachineRegistry(candidates, [] { return false; });
  std::int32_t opened = -1;
  // The stored path carries its terminating NUL, so the expected text is one character longer than
  // the path.
  EXPECT_EQ(ReadPath(registry, KEY_READ, opened), tool + std::string(1, '\0'));
  EXPECT_EQ(opened, ERROR_SUCCESS);
  // Only the open's result matters here: the same key that opens for reading is refused once write
  // rights are asked for.
  ReadPath(registry, kReadAndWrite, opened);
  EXPECT_EQ(opened, ERROR_ACCESS_DENIED);
}

TEST(MachineRegistry, HoldsNoPathWithoutSuchAProgram) {
  const test::TempFolder folder;
  const std::string missing = folder.Path("missing");
  const std::string inner_folder = folder.MakeFolder("folder");
  const std::string_view candidates[] = {missing, inner_folder};
  Registry registry = MachineRegistry(candidates, [] { return false; });
  std::int32_t opened = -1;
  EXPECT_EQ(ReadPath(registry, KEY_READ, opened), "");
  // Not just the value but the key itself is absent, so the open already fails. An existing folder
  // does not count as a program.
  EXPECT_EQ(opened, ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace cluewright::platform
