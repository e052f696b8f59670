#include "launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ordinary_file.h"

namespace cluewright::platform {
namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
  throw LaunchError("Cannot start \"" + path + "\": " + std::strerror(error));
}

// Runs in a child of a possibly threaded process, so only async-signal-safe calls.
void ReportError(int pipe_end, int error) {
  const ssize_t written = write(pipe_end, &error, sizeof error);
  static_cast<void>(written);
}

// The middle child of a double fork: it starts the program and exits at once, so the program
// is adopted by init and never becomes our zombie. A failed exec reports its errno through the
// pipe; a successful one closes the pipe's close-on-exec end, which the parent reads as success.
[[noreturn]] void StartDetached(char* const argv[], int report) {
  const pid_t program = fork();
  if (program == 0) {
    setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv);
    ReportError(report, errno);
    _exit(127);
  }
  if (program < 0) ReportError(report, errno);
  _exit(0);
}

}  // namespace

void ProcessLauncher::Start(const std::string& path) {
  std::string native = NativePath(path);
  char* const argv[] = {native.data(), nullptr};

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) Fail(path, errno);
  const pid_t middle = fork();
  if (middle == 0) {
    close(report[0]);
    StartDetached(argv, report[1]);
  }
  const int fork_error = errno;
  close(report[1]);
  if (middle < 0) {
    close(report[0]);
    Fail(path, fork_error);
  }
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) Fail(path, error);
}

}  // namespace cluewright::platform
