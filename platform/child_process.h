#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

// A program run with limits on its memory, CPU, time and output, for work on files from outside
// that may make it crash or hang: whatever goes wrong ends that process, not its caller.
namespace cluewright::platform {

struct ChildLimits {
  std::uint64_t address_space = std::uint64_t{1} << 30;  // RLIMIT_AS, bytes
  unsigned cpu_seconds = 20;                             // RLIMIT_CPU
  std::chrono::milliseconds wall_clock{30'000};
  std::size_t output_bytes = 1 << 20;
};

enum class ChildFailure {
  kNone,
  kNotStarted,  // the program could not be run
  kSignal,      // it died by a signal, its CPU limit among them
  kTimeout,     // it ran past the wall clock and was killed
  kExit,        // it exited with a status other than 0, kept in exit_status
  kTooMuch,     // it wrote more than the output limit
  kCancelled,   // the caller asked it to stop, and it was killed
};

struct ChildResult {
  std::string output;  // standard output, when the failure is kNone
  ChildFailure failure = ChildFailure::kNone;
  int exit_status = 0;
  int signal = 0;               // the one it died by, for kSignal
  long peak_kilobytes = 0;      // the child's peak resident memory
  double cpu_milliseconds = 0;  // its user and system time
};

// Runs argv[0] with the arguments and the caller's environment plus extra ("NAME=value"),
// standard input from /dev/null, standard error discarded, and waits at most the wall clock or
// until stop is requested. Every descriptor the caller holds stays out of the child. Safe to run
// on any thread.
ChildResult RunLimited(const std::vector<std::string>& argv, const ChildLimits& limits,
                       const std::vector<std::string>& extra_environment = {},
                       std::stop_token stop = {});

// The folder of the running program, empty when it cannot be known.
std::filesystem::path RunningProgramFolder();

}  // namespace cluewright::platform
