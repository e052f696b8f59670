#pragma once

namespace cluewright::platform {

int ThisProcessId();
// Whether a process of this id runs now (one of another user's counts too).
bool ProcessRunning(int pid);

}  // namespace cluewright::platform
