/*
 * Answers registry-style calls from an in-memory store of the machine hive. SetValue fills the
 * store under folded paths and names. RegOpenKeyExA looks a path up there and hands out a handle
 * that remembers the path and the rights asked for, RegQueryValueExA turns the handle back into
 * its path and copies the value out, and RegCloseKey forgets the handle. Lookups work only because
 * storing and searching fold text the same way.
 */
#include "registry.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "ansi.h"
#include "ordinary_file.h"

namespace cluewright::platform {
namespace {

constexpr std::uint32_t kDelete = 0x10000;
constexpr std::uint32_t kWriteDac = 0x40000;
constexpr std::uint32_t kWriteOwner = 0x80000;
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;
// Any of these asks for the right to change the key, which only an elevated process has on the
// machine hive.
constexpr std::uint32_t kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK |
                                       kDelete | kWriteDac | kWriteOwner | kGenericAll |
                                       kGenericWrite;

std::string Folded(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
    return static_cast<char>(AnsiUpper(static_cast<unsigned char>(c)));
  });
  return folded;
}

// An empty side adds no separator, so the hive's root joined with "A" gives "A", the form SetValue
// stores.
std::string JoinPath(std::string_view parent, std::string_view child) {
  if (parent.empty()) return std::string(child);
  if (child.empty()) return std::string(parent);
  return std::string(parent) + "\\" + std::string(child);
}

}  // namespace

bool ProcessIsElevated() { return geteuid() == 0; }

Registry::Registry(ElevationTest is_elevated) : is_elevated_(std::move(is_elevated)) {
  // The root key exists even in an empty store, so the hive itself can be opened and queried.
  machine_keys_[""];
}

void Registry::SetValue(HKEY root, std::string_view key_path, std::string_view value_name,
                        std::uint32_t type, std::vector<std::uint8_t> data) {
  if (root != HKEY_LOCAL_MACHINE) throw std::invalid_argument("only the machine hive is held");
  const std::string path = Folded(key_path);
  // Creates the keys above the path: for A\B\C the loop makes A, then A\B, and the line after it
  // makes the key itself.
  for (std::size_t end = path.find('\\'); end != std::string::npos;
       end = path.find('\\', end + 1)) {
    machine_keys_[path.substr(0, end)];
  }
  machine_keys_[path].values[Folded(value_name)] = Value{type, std::move(data)};
}

bool Registry::ResolvePath(HKEY key, std::string_view sub_key, std::string& path) const {
  std::string base;
  // The hive's own handle has no entry in open_keys_ and stands for the empty path.
  if (key != HKEY_LOCAL_MACHINE) {
    const auto open = open_keys_.find(key);
    if (open == open_keys_.end()) return false;
    base = open->second.path;
  }
  path = JoinPath(base, Folded(sub_key));
  return true;
}

std::int32_t Registry::RegOpenKeyExA(HKEY key, const char* sub_key, std::uint32_t /*options*/,
                                     std::uint32_t sam_desired, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::string path;
  if (!ResolvePath(key, sub_key == nullptr ? "" : sub_key, path)) return ERROR_INVALID_HANDLE;
  if (!machine_keys_.contains(path)) return ERROR_FILE_NOT_FOUND;
  // Tested after the lookup, so a missing key is reported as not found whatever rights were asked
  // for.
  if ((sam_desired & kWriteRights) != 0 && !is_elevated_()) return ERROR_ACCESS_DENIED;
  *result = next_handle_;
  next_handle_ += 4;
  open_keys_[*result] = OpenKey{path, sam_desired};
  return ERROR_SUCCESS;
}

std::int32_t Registry::RegQueryValueExA(HKEY key, const char* value_name, std::uint32_t* reserved,
                                        std::uint32_t* type, std::uint8_t* data,
                                        std::uint32_t* data_size) {
  if (reserved != nullptr || (data != nullptr && data_size == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  std::string path;
  if (!ResolvePath(key, "", path)) return ERROR_INVALID_HANDLE;
  if (key != HKEY_LOCAL_MACHINE && (open_keys_.at(key).access & KEY_QUERY_VALUE) == 0) {
    return ERROR_ACCESS_DENIED;
  }
  // The key is present: handles are given only for stored paths, and keys are never removed.
  const auto& values = machine_keys_.at(path).values;
  const auto found = values.find(Folded(value_name == nullptr ? "" : value_name));
  if (found == values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& value = found->second;
  const auto size = static_cast<std::uint32_t>(value.data.size());
  if (type != nullptr) *type = value.type;
  if (data_size == nullptr) return ERROR_SUCCESS;
  // The room must be read before the needed size overwrites it. With 10 bytes stored and room for
  // 4, the caller gets ERROR_MORE_DATA, a size of 10 and an untouched buffer; with null data, the
  // size alone.
  const std::uint32_t room = *data_size;
  *data_size = size;
  if (data == nullptr) return ERROR_SUCCESS;
  if (room < size) return ERROR_MORE_DATA;
  std::copy(value.data.begin(), value.data.end(), data);
  return ERROR_SUCCESS;
}

std::int32_t Registry::RegCloseKey(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  // A handle closes once; closing it again finds no entry and gives ERROR_INVALID_HANDLE.
  return open_keys_.erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

Registry MachineRegistry(std::span<const std::string_view> candidates,
                         Registry::ElevationTest is_elevated) {
  Registry registry(std::move(is_elevated));
  for (std::string_view candidate : candidates) {
    const std::string path(candidate);
    if (!IsOrdinaryFile(path) || access(path.c_str(), X_OK) != 0) continue;
    std::vector<std::uint8_t> text(path.begin(), path.end());
    // The zero counts in the stored size: "/usr/bin/hardinfo" is 17 characters and takes 18 bytes.
    text.push_back(0);
    registry.SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                      REG_SZ, std::move(text));
    break;
  }
  return registry;
}

}  // namespace cluewright::platform
