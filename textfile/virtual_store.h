#pragma once

#include <string>

#include "save_target.h"

namespace cluewright::textfile {

// An installed program's folder is not writable by its users, yet the program keeps its save
// file there. A write into such a folder goes to the user's own copy in a per-user store instead,
// at the file's whole absolute path below the store's root, and reads see that copy first.
// Only a folder that exists and refuses this user is redirected: a missing folder stays the
// caller's error. A target without a store root is never redirected.

// The file a write for target replaces. Creates the copy's folders when it redirects; throws
// FileError naming the copy if it cannot.
std::string FileForWriting(const SaveTarget& target);
// The store's copy when one exists, else the target's path.
std::string FileForReading(const SaveTarget& target);

// The store's root for a program of this title and these environment values (nullptr when
// unset): <data home>/<program_title>/VirtualStore, the data home being XDG_DATA_HOME when that
// is absolute, else HOME's .local/share, the account's home folder standing in for an unset or
// relative HOME. Empty when no home folder is known.
std::string UserStoreRoot(const char* xdg_data_home, const char* home,
                          const std::string& program_title);

// The user's state folder for this program (what a program keeps between runs that is neither
// data nor settings): <state home>/cluewright, the state home being XDG_STATE_HOME when that is
// absolute, else HOME's .local/state, as for the store. Empty when no home folder is known.
std::string UserStateFolder(const char* xdg_state_home, const char* home);

// Makes folder and any missing folders above it, private to the user; throws FileError.
void MakeUserFolders(const std::string& folder);

}  // namespace cluewright::textfile
