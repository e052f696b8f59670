/*
 * Runs one program in a forked child under resource limits and collects its standard output, CPU
 * time and peak memory. RunLimited prepares arguments, environment and pipes before the fork; the
 * child then passes through Start into execve. The parent learns from a second pipe whether the
 * exec worked, drains the output with Collect and ends with Reap, both held to one deadline taken
 * just after the fork.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

// Address space is what AddressSanitizer and ThreadSanitizer reserve their shadow memory in: a
// sanitized child cannot start under RLIMIT_AS, and its own allocator caps what it may take
// instead.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CLUEWRIGHT_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CLUEWRIGHT_NO_ADDRESS_LIMIT 1
#endif
#endif

namespace cluewright::platform {
namespace {

// Owns one file descriptor, with -1 for none; Close may be repeated, since it leaves -1 behind.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

bool OpenPipe(Pipe& pipe) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  pipe.read.Reset(ends[0]);
  pipe.write.Reset(ends[1]);
  return true;
}

// Soft and hard limit are set alike, so an unprivileged program cannot raise its own limit again.
void Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  ::setrlimit(resource, &limit);
}

// Between fork and exec in a process that may have other threads: only calls that are safe
// after fork, and everything they need prepared before it.
[[noreturn]] void Start(char* const argv[], char* const envp[], int null_fd, int output_fd,
                        int error_fd, int max_fd, const ChildLimits& limits) {
  // The copies dup2 makes carry no close-on-exec flag, so they outlive the exec while the pipe
  // ends opened with O_CLOEXEC do not.
  if (::dup2(null_fd, STDIN_FILENO) < 0 || ::dup2(output_fd, STDOUT_FILENO) < 0 ||
      ::dup2(null_fd, STDERR_FILENO) < 0) {
    ::_exit(127);
  }
  // error_fd must stay open until the exec succeeds.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < max_fd; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  // A blocked signal mask and an ignored SIGPIPE would both be inherited through the exec.
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
#ifndef CLUEWRIGHT_NO_ADDRESS_LIMIT
  Limit(RLIMIT_AS, limits.address_space);
#endif
  Limit(RLIMIT_CPU, limits.cpu_seconds);
  Limit(RLIMIT_CORE, 0);
  ::execve(argv[0], argv, envp);
  const int error = errno;
  [[maybe_unused]] const auto written = ::write(error_fd, &error, sizeof error);
  ::_exit(127);
}

// The child's status and usage, killed first if it is still running at the deadline.
int Reap(pid_t pid, std::chrono::steady_clock::time_point deadline, const std::stop_token& stop,
         bool& killed, rusage& usage) {
  int status = 0;
  for (;;) {
    // Polling comes before the deadline test, so a child that has already exited keeps its own
    // status even when the deadline is long past.
    const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return status;
    if (std::chrono::steady_clock::now() >= deadline || stop.stop_requested()) break;
    const timespec pause{0, 2'000'000};
    ::nanosleep(&pause, nullptr);
  }
  killed = true;
  ::kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so this wait may block; it also removes the zombie and fills usage.
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  return status;
}

// The child's output, until it closes its end, passes the deadline or says too much.
ChildFailure Collect(int fd, std::chrono::steady_clock::time_point deadline,
                     const std::stop_token& stop, std::size_t cap, std::string& output) {
  char buffer[1 << 14];
  // Short waits when the caller may stop, so that a stop is seen soon.
  const long long longest_wait = stop.stop_possible() ? 20 : 60'000;
  for (;;) {
    if (stop.stop_requested()) return ChildFailure::kCancelled;
    // Rounds down to whole milliseconds: 0.9 ms left becomes 0 and counts as a timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return ChildFailure::kTimeout;
    pollfd ready{fd, POLLIN, 0};
    const int polled =
        ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), longest_wait)));
    if (polled < 0 && errno != EINTR) return ChildFailure::kExit;
    if (polled <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return ChildFailure::kExit;
    }
    // End of file means only that the write end is closed; the child may still run, which is why
    // Reap gets the deadline too.
    if (got == 0) return ChildFailure::kNone;
    output.append(buffer, static_cast<std::size_t>(got));
    // Tested after appending, so output passes the cap by at most one buffer, 16384 bytes; exactly
    // cap bytes are still accepted.
    if (output.size() > cap) return ChildFailure::kTooMuch;
  }
}

// The pointers reach into strings, which must stay alive and unchanged until the exec; execve
// needs the closing null.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildResult RunLimited(const std::vector<std::string>& argv, const ChildLimits& limits,
                       const std::vector<std::string>& extra_environment, std::stop_token stop) {
  if (argv.empty()) return {{}, ChildFailure::kNotStarted, 0};
  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view variable(*entry);
    const bool replaced = std::any_of(extra_environment.begin(), extra_environment.end(),
                                      [&](const std::string& extra) {
                                        // The name keeps its "=": an extra "PATH=/x" drops
                                        // "PATH=/bin" but not "PATHS=1". Every extra needs an "=",
                                        // as an empty name would match all variables.
                                        const auto name = extra.substr(0, extra.find('=') + 1);
                                        return variable.starts_with(name);
                                      });
    if (!replaced) environment.emplace_back(variable);
  }
  environment.insert(environment.end(), extra_environment.begin(), extra_environment.end());
  const auto argument_pointers = Pointers(arguments);
  const auto environment_pointers = Pointers(environment);

  Pipe output;
  Pipe exec_error;
  Descriptor null_fd(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!OpenPipe(output) || !OpenPipe(exec_error) || null_fd.get() < 0) {
    return {{}, ChildFailure::kNotStarted, 0};
  }
  const long open_max = ::sysconf(_SC_OPEN_MAX);
  // sysconf may give -1 for no fixed limit, which becomes 1024; a limit of 1048576 becomes 65536,
  // bounding the fallback loop in Start.
  const int max_fd = static_cast<int>(std::clamp(open_max, 1024L, 65536L));

  const pid_t pid = ::fork();
  if (pid < 0) return {{}, ChildFailure::kNotStarted, 0};
  if (pid == 0) {
    Start(argument_pointers.data(), environment_pointers.data(), null_fd.get(), output.write.get(),
          exec_error.write.get(), max_fd, limits);
  }
  const auto deadline = std::chrono::steady_clock::now() + limits.wall_clock;
  // While the parent held these write ends open, neither pipe would ever report end of file.
  output.write.Close();
  exec_error.write.Close();
  null_fd.Close();

  // The error pipe closes at a successful exec, or carries the reason it failed.
  int exec_errno = 0;
  ssize_t got;
  while ((got = ::read(exec_error.read.get(), &exec_errno, sizeof exec_errno)) < 0 &&
         errno == EINTR) {
  }
  bool killed = false;
  rusage usage{};
  if (got > 0) {
    // The child exits by itself after reporting, so this mainly collects it and leaves no zombie.
    Reap(pid, deadline, stop, killed, usage);
    return {{}, ChildFailure::kNotStarted, 0};
  }

  ChildResult result;
  result.failure = Collect(output.read.get(), deadline, stop, limits.output_bytes, result.output);
  output.read.Close();
  // After a Collect failure the deadline is the earliest possible time, so Reap checks once and
  // then kills.
  const int status =
      Reap(pid,
           result.failure == ChildFailure::kNone ? deadline
                                                 : std::chrono::steady_clock::time_point::min(),
           stop, killed, usage);
  result.peak_kilobytes = usage.ru_maxrss;
  const auto milliseconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  result.cpu_milliseconds = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
  // Order matters: a child killed by Reap also shows a signal, so cancel and timeout are tested
  // before WIFSIGNALED. A failure from Collect stands as it is.
  if (result.failure == ChildFailure::kNone) {
    if (stop.stop_requested()) {
      result.failure = ChildFailure::kCancelled;
    } else if (killed) {
      result.failure = ChildFailure::kTimeout;
    } else if (WIFSIGNALED(status)) {
      result.failure = ChildFailure::kSignal;
      result.signal = WTERMSIG(status);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      result.failure = ChildFailure::kExit;
      result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  if (result.failure != ChildFailure::kNone) result.output.clear();
  return result;
}

std::filesystem::path RunningProgramFolder() {
  std::error_code error;
  // The link names the executable itself, whatever argv[0] or the working directory says.
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace cluewright::platform
