#pragma once

#include <string>

namespace cluewright::platform {

// What the running program knows of itself. Passed to the windows, so tests can hand in
// their own.
struct AppInfo {
  std::string title;
  int major = 0;
  int minor = 0;
  int revision = 0;
  std::string copyright;
  std::string company;
  std::string web_site;
  std::string path;  // the running program's folder, without a trailing slash

  // "Version 1.2.0"
  std::string VersionText() const;
};

// This build's information and the folder of the running executable.
AppInfo CurrentApp();

}  // namespace cluewright::platform
