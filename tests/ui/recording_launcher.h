#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "launcher.h"
#include "ordinary_file.h"

namespace cluewright::test {

// Records every program it is asked to start and starts none. Like the real launcher it fails
// when there is no file to run at the path.
class RecordingLauncher final : public platform::Launcher {
 public:
  void Start(const std::string& path) override {
    started.push_back(path);
    if (!std::filesystem::is_regular_file(platform::NativePath(path))) {
      throw platform::LaunchError("Cannot start \"" + path + "\"");
    }
  }

  std::vector<std::string> started;
};

}  // namespace cluewright::test
