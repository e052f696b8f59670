#pragma once

#include <string>

namespace cluewright::textfile {

// Where a file that the user saves is kept: its own path, and the root of the per-user store
// that takes the file instead when the user may not write to its folder (empty: never redirect).
struct SaveTarget {
  std::string path;
  std::string user_store;
};

}  // namespace cluewright::textfile
