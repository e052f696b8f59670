#pragma once

#include <cstddef>
#include <string>

namespace cluewright::platform {

// A file mapped into memory that is cut short or rewritten in place while mapped makes the next
// read of a page it lost a bus error, which would end the program with a signal and nothing
// said. A guarded mapping turns that into a refusal: one line naming the program and the file on
// standard error, and exit status 3. Files replaced by a rename (as installing does) keep their old
// mapping. Holds a handful of mappings; more go unguarded.
void GuardMapping(const void* begin, std::size_t size, const std::string& path);
void UnguardMapping(const void* begin);

// The exit status of a guarded mapping's refusal.
inline constexpr int kMappingChangedStatus = 3;

}  // namespace cluewright::platform
