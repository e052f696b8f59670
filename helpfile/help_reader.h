#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "help_file.h"

// Compiled help files are read by a process of their own: the library that parses them is not
// safe against damaged files, and whatever it does wrong must end that process, not the program.
namespace cluewright::helpfile {

struct ReaderLimits {
  std::uint64_t address_space = std::uint64_t{1} << 30;  // RLIMIT_AS, bytes
  unsigned cpu_seconds = 5;                              // RLIMIT_CPU
  std::chrono::milliseconds wall_clock{10'000};
};

// The reader program and how far it may go.
struct HelpReader {
  std::filesystem::path program;
  ReaderLimits limits;
};

// The installed reader, found relative to the running program: beside it, then in the program's
// libexec folder, then where the build installs it.
HelpReader DefaultHelpReader();

enum class ReadFailure {
  kNone,
  kNotStarted,  // the reader program could not be run
  kSignal,      // the reader died by a signal, its CPU limit among them
  kTimeout,     // it ran past the wall clock and was killed
  kExit,        // it said the file is no help file, or ran out of memory
  kMalformed,   // its answer broke the protocol
};

struct ReadResult {
  std::optional<HelpFile> file;
  ReadFailure failure = ReadFailure::kNone;
};

// Runs the reader on the file and waits for it, at most the wall clock. Every descriptor opened
// here is close-on-exec, and the reader gets only its standard descriptors.
ReadResult ReadHelpFile(const HelpReader& reader, const std::filesystem::path& file);

}  // namespace cluewright::helpfile
