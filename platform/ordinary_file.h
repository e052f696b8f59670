#pragma once

#include <string>
#include <string_view>

namespace cluewright::platform {

// Paths in the registry and the forms separate folders with "\"; here that is "/".
std::string NativePath(std::string_view path);

// Whether path names an existing ordinary file that is neither hidden (its name starting with
// ".") nor a folder.
bool IsOrdinaryFile(const std::string& path);

}  // namespace cluewright::platform
