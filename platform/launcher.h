#pragma once

#include <stdexcept>
#include <string>

namespace cluewright::platform {

// A program could not be started; what() names it and the system's reason.
class LaunchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts the program at path with no arguments and returns without waiting for it.
  // Throws LaunchError when it cannot be started.
  virtual void Start(const std::string& path) = 0;
};

// Starts programs as processes of their own. The path is never handed to a shell, and "\" in
// it is taken as a folder separator.
class ProcessLauncher final : public Launcher {
 public:
  void Start(const std::string& path) override;
};

}  // namespace cluewright::platform
