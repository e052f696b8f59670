#include "help_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "reader_protocol.h"

// Address space is what AddressSanitizer reserves its shadow memory in: a sanitized reader
// cannot start under RLIMIT_AS, and its own allocator caps what it may take instead.
#if defined(__SANITIZE_ADDRESS__)
#define CLUEWRIGHT_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLUEWRIGHT_NO_ADDRESS_LIMIT 1
#endif
#endif

namespace cluewright::helpfile {
namespace {

constexpr const char* kReaderName = "cluewright-help-reader";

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

void Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  ::setrlimit(resource, &limit);
}

// Between fork and exec in a process that may have had other threads: only calls that are safe
// after fork, and everything they need prepared before it.
[[noreturn]] void StartReader(char* const argv[], int null_fd, int answer_fd, int error_fd,
                              int max_fd, const ReaderLimits& limits) {
  if (::dup2(null_fd, STDIN_FILENO) < 0 || ::dup2(answer_fd, STDOUT_FILENO) < 0) ::_exit(127);
  // Whatever the program holds open without close-on-exec stays out of the reader; error_fd
  // must stay open until the exec succeeds.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < max_fd; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
#ifndef CLUEWRIGHT_NO_ADDRESS_LIMIT
  Limit(RLIMIT_AS, limits.address_space);
#endif
  Limit(RLIMIT_CPU, limits.cpu_seconds);
  Limit(RLIMIT_CORE, 0);
  ::execv(argv[0], argv);
  const int error = errno;
  [[maybe_unused]] const auto written = ::write(error_fd, &error, sizeof error);
  ::_exit(127);
}

// The status of the reader, killed first if it is still running at the deadline.
int Reap(pid_t pid, std::chrono::steady_clock::time_point deadline, bool& killed) {
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return status;
    if (std::chrono::steady_clock::now() >= deadline) break;
    const timespec pause{0, 2'000'000};
    ::nanosleep(&pause, nullptr);
  }
  killed = true;
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// The reader's answer, until it closes its end, passes the deadline or says too much.
ReadFailure Collect(int fd, std::chrono::steady_clock::time_point deadline, std::string& answer) {
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return ReadFailure::kTimeout;
    pollfd ready{fd, POLLIN, 0};
    const int polled =
        ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
    if (polled < 0 && errno != EINTR) return ReadFailure::kMalformed;
    if (polled <= 0) continue;
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return ReadFailure::kMalformed;
    }
    if (got == 0) return ReadFailure::kNone;
    answer.append(buffer.data(), static_cast<std::size_t>(got));
    if (answer.size() > kMaxAnswerBytes) return ReadFailure::kMalformed;
  }
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

HelpReader DefaultHelpReader() {
  const auto folder = ProgramFolder();
  const std::filesystem::path candidates[] = {
      folder / kReaderName,
      (folder / CLUEWRIGHT_HELP_READER_FROM_BIN / kReaderName).lexically_normal(),
      std::filesystem::path(CLUEWRIGHT_HELP_READER_DIR) / kReaderName,
  };
  for (const auto& candidate : candidates) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return {candidate, {}};
  }
  return {candidates[2], {}};
}

ReadResult ReadHelpFile(const HelpReader& reader, const std::filesystem::path& file) {
  std::string program = reader.program.string();
  std::string name = file.string();
  char* const argv[] = {program.data(), name.data(), nullptr};

  Pipe answer;
  Pipe exec_error;
  Descriptor null_fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (!OpenPipe(answer) || !OpenPipe(exec_error) || null_fd.get() < 0) {
    return {std::nullopt, ReadFailure::kNotStarted};
  }
  const long open_max = ::sysconf(_SC_OPEN_MAX);
  const int max_fd = static_cast<int>(std::clamp(open_max, 1024L, 65536L));

  const pid_t pid = ::fork();
  if (pid < 0) return {std::nullopt, ReadFailure::kNotStarted};
  if (pid == 0) {
    StartReader(argv, null_fd.get(), answer.write.get(), exec_error.write.get(), max_fd,
                reader.limits);
  }
  const auto deadline = std::chrono::steady_clock::now() + reader.limits.wall_clock;
  answer.write.Close();
  exec_error.write.Close();
  null_fd.Close();

  // The error pipe closes at a successful exec, or carries the reason it failed.
  int exec_errno = 0;
  ssize_t got;
  while ((got = ::read(exec_error.read.get(), &exec_errno, sizeof exec_errno)) < 0 &&
         errno == EINTR) {
  }
  bool killed = false;
  if (got > 0) {
    Reap(pid, deadline, killed);
    return {std::nullopt, ReadFailure::kNotStarted};
  }

  std::string bytes;
  ReadFailure failure = Collect(answer.read.get(), deadline, bytes);
  answer.read.Close();
  const int status = Reap(
      pid, failure == ReadFailure::kNone ? deadline : std::chrono::steady_clock::time_point::min(),
      killed);
  if (failure != ReadFailure::kNone) return {std::nullopt, failure};
  if (killed) return {std::nullopt, ReadFailure::kTimeout};
  if (WIFSIGNALED(status)) return {std::nullopt, ReadFailure::kSignal};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {std::nullopt, ReadFailure::kExit};
  auto objects = ParseReaderAnswer(bytes);
  if (!objects) return {std::nullopt, ReadFailure::kMalformed};
  return {HelpFile(std::move(*objects)), ReadFailure::kNone};
}

}  // namespace cluewright::helpfile
