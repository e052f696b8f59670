#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "file_bytes.h"
#include "temp_folder.h"

namespace cluewright::test {

// An installed program's folder and the home of the ordinary user who runs the program, with the
// root of that user's per-user store. Children run as that user: nobody when the tests run as
// root, since write permission means nothing to root.
class StoreScene {
 public:
  static constexpr uid_t kNobody = 65534;

  StoreScene() {
    std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));  // nobody enters
    std::filesystem::create_directory(program());
    std::filesystem::create_directory(home());
    if (::geteuid() == 0 && ::chown(home().c_str(), kNobody, kNobody) != 0) std::abort();
  }
  ~StoreScene() {
    std::error_code ignored;
    std::filesystem::permissions(program(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  StoreScene(const StoreScene&) = delete;
  StoreScene& operator=(const StoreScene&) = delete;

  const std::filesystem::path& scratch() const { return dir_.path(); }
  std::filesystem::path program() const { return dir_.path() / "program"; }
  std::filesystem::path home() const { return dir_.path() / "home"; }
  // Not made beforehand, so the store has to make it.
  std::string store_root() const { return (home() / "data" / "Store").string(); }
  std::string operator/(std::string_view name) const { return (program() / name).string(); }

  void LockProgramFolder() const {
    std::filesystem::permissions(program(), std::filesystem::perms(0555));
  }

  // Where the store keeps its copy of file: at the file's whole absolute path below the root.
  std::string StoreCopy(const std::filesystem::path& file) const {
    return store_root() + file.string();
  }

  // Runs body in a child as the ordinary user. An empty report means all went as expected.
  std::string RunAsUser(const std::function<std::string()>& body) const {
    return RunInChild([&]() -> std::string {
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        return "skip: cannot leave root";
      }
      return body();
    });
  }

 private:
  TempFolder dir_;
};

// The first folder from file's folder up to top (excluded) that others may enter, or "".
inline std::string FolderOpenToOthers(const std::filesystem::path& file,
                                      const std::filesystem::path& top) {
  constexpr auto kOthers = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
  for (std::filesystem::path folder = file.parent_path();
       folder != top && folder != folder.parent_path(); folder = folder.parent_path()) {
    if ((std::filesystem::status(folder).permissions() & kOthers) != std::filesystem::perms::none) {
      return folder.string();
    }
  }
  return "";
}

}  // namespace cluewright::test
