#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A registry in the desktop's shape: the calls, constants and result codes that the About box
// relies on, over an in-memory store filled with exact bytes.
namespace cluewright::platform {

using HKEY = std::uint32_t;

inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_DWORD = 4;

inline constexpr std::int32_t ERROR_SUCCESS = 0;
inline constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::int32_t ERROR_MORE_DATA = 234;

inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_NOTIFY = 0x0010;
inline constexpr std::uint32_t KEY_CREATE_LINK = 0x0020;
inline constexpr std::uint32_t READ_CONTROL = 0x20000;
inline constexpr std::uint32_t KEY_READ =
    READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;

// Whether this process may write to the machine hive: only root may.
bool ProcessIsElevated();

class Registry {
 public:
  using ElevationTest = std::function<bool()>;

  explicit Registry(ElevationTest is_elevated = ProcessIsElevated);

  // Stores data as given: a text keeps only the terminating zero the caller puts in it.
  // Creates the key and every key above it.
  void SetValue(HKEY root, std::string_view key_path, std::string_view value_name,
                std::uint32_t type, std::vector<std::uint8_t> data);

  // Key paths and value names compare without regard to case, as the About box's key names expect.
  std::int32_t RegOpenKeyExA(HKEY key, const char* sub_key, std::uint32_t options,
                             std::uint32_t sam_desired, HKEY* result);
  std::int32_t RegQueryValueExA(HKEY key, const char* value_name, std::uint32_t* reserved,
                                std::uint32_t* type, std::uint8_t* data, std::uint32_t* data_size);
  std::int32_t RegCloseKey(HKEY key);

  // Keys opened and not yet closed, so tests can see that every path closes what it opened.
  std::size_t OpenKeyCount() const { return open_keys_.size(); }

 private:
  struct Value {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
  };
  struct Key {
    std::map<std::string, Value> values;  // by folded name
  };
  struct OpenKey {
    std::string path;  // folded
    std::uint32_t access = 0;
  };

  // The folded path of sub_key below key, or false when key is not a valid handle.
  bool ResolvePath(HKEY key, std::string_view sub_key, std::string& path) const;

  ElevationTest is_elevated_;
  std::map<std::string, Key> machine_keys_;  // by folded path, "" being the hive's root
  std::map<HKEY, OpenKey> open_keys_;
  HKEY next_handle_ = 0x100;
};

// Programs that play the part of the System Information tool, the most wanted first.
inline constexpr std::string_view kSystemInfoPrograms[] = {
    "/usr/bin/hardinfo2",
    "/usr/bin/hardinfo",
    "/usr/bin/kinfocenter",
};

// The registry as this machine holds it: where a system-information program is installed,
// "PATH" under "SOFTWARE\Microsoft\Shared Tools\MSINFO" names the first one found.
Registry MachineRegistry(std::span<const std::string_view> candidates = kSystemInfoPrograms,
                         Registry::ElevationTest is_elevated = ProcessIsElevated);

}  // namespace cluewright::platform
