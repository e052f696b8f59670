#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "test_files.h"

namespace cluewright::textfile::testing {

// An installed program's folder and the home of the ordinary user who runs the program, for the
// per-user store. Children run as that user: nobody when the tests run as root, since write
// permission means nothing to root.
class StoreScene {
 public:
  static constexpr uid_t kNobody = 65534;

  StoreScene() {
    fs::permissions(dir_.path(), fs::perms(0755));  // nobody must reach into it
    fs::create_directory(program());
    fs::create_directory(home());
    if (::geteuid() == 0 && ::chown(home().c_str(), kNobody, kNobody) != 0) std::abort();
  }
  ~StoreScene() {
    std::error_code ignored;
    fs::permissions(program(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  StoreScene(const StoreScene&) = delete;
  StoreScene& operator=(const StoreScene&) = delete;

  const fs::path& scratch() const { return dir_.path(); }
  fs::path program() const { return dir_.path() / "program"; }
  fs::path home() const { return dir_.path() / "home"; }
  // XDG_DATA_HOME of the children; not made beforehand, so the store has to make it.
  fs::path data_home() const { return home() / "data"; }
  std::string operator/(std::string_view name) const { return (program() / name).string(); }

  void LockProgramFolder() const { fs::permissions(program(), fs::perms(0555)); }

  // Where the store below data_home keeps its copy of file.
  static std::string StoreCopy(const fs::path& data_home, const fs::path& file) {
    return (data_home / "Cluewright" / "VirtualStore").string() + file.string();
  }
  std::string StoreCopy(const fs::path& file) const { return StoreCopy(data_home(), file); }

  // Runs body in a child as the ordinary user, with HOME and XDG_DATA_HOME in the scene; body
  // may change them. An empty report means all went as expected.
  std::string RunAsUser(const std::function<std::string()>& body) const {
    return RunInChild([&]() -> std::string {
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        return "skip: cannot leave root";
      }
      if (::setenv("HOME", home().c_str(), 1) != 0 ||
          ::setenv("XDG_DATA_HOME", data_home().c_str(), 1) != 0) {
        return "setenv failed";
      }
      return body();
    });
  }

 private:
  TempDir dir_;
};

// The first folder from file's folder up to top (excluded) that others may enter, or "".
inline std::string FolderOpenToOthers(const fs::path& file, const fs::path& top) {
  constexpr auto kOthers = fs::perms::group_all | fs::perms::others_all;
  for (fs::path folder = file.parent_path(); folder != top && folder != folder.parent_path();
       folder = folder.parent_path()) {
    if ((fs::status(folder).permissions() & kOthers) != fs::perms::none) return folder.string();
  }
  return "";
}

}  // namespace cluewright::textfile::testing
