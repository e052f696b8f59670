#pragma once

#include <string>

namespace cluewright::textfile {

// An installed program's folder is not writable by its users, yet the program keeps its save
// file there. A write into such a folder goes to the user's own copy in a per-user store instead,
// at the file's whole absolute path below the store's root, and reads see that copy first.
// Only a folder that exists and refuses this user is redirected: a missing folder stays the
// caller's error. Callers keep the path they were given and open the path returned.

// Creates the copy's folders when it redirects; throws FileError naming the copy if it cannot.
std::string ResolveForWriting(const std::string& path);
// The store's copy when one exists, else path.
std::string ResolveForReading(const std::string& path);

// The store's root for these environment values (nullptr when unset): below XDG_DATA_HOME when
// that is absolute, else below HOME's .local/share, the account's home folder standing in for an
// unset or relative HOME. Empty when no home folder is known.
std::string VirtualStoreRoot(const char* xdg_data_home, const char* home);
// The same root for a program of this title, whose store is below a folder of that name.
std::string UserStoreRoot(const char* xdg_data_home, const char* home,
                          const std::string& program_title);

}  // namespace cluewright::textfile
