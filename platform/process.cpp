/*
 * Asks the system for this process's id and whether another exists.
 */
#include "process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace cluewright::platform {

int ThisProcessId() { return static_cast<int>(::getpid()); }

bool ProcessRunning(int pid) {
  // kill takes zero and negative ids as process groups.
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace cluewright::platform
