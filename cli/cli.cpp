#include "cli.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <ostream>
#include <string>

#include "arguments.h"
#include "escaping_buffer.h"
#include "file_error.h"
#include "messages.h"
#include "modes.h"

namespace cluewright::cli {
namespace {

int Refuse(Streams& io, int status, const std::string& message) {
  io.err << kName << ": " << message << '\n';
  return status;
}

// Every input is bounded, yet a small machine may still run short: say so, in a status that the
// manual lists, rather than end by abort.
int RunGuarded(std::span<const std::string_view> args, Context& context) {
  try {
    return RunMode(ParseArguments(args), context);
  } catch (const Stop& stop) {
    return Refuse(context.io, stop.status, stop.message);
  } catch (const textfile::FileError& e) {
    return Refuse(context.io, kUnreadable, e.what());
  } catch (const std::bad_alloc&) {
    return Refuse(context.io, kUnreadable, "out of memory");
  } catch (const std::exception& e) {
    return Refuse(context.io, kUnreadable, e.what());
  }
}

// Output that did not reach its file (a full disk, a closed pipe) is an unreadable run, not an
// answer: said on standard error while that still takes it.
int CheckWritten(int status, Streams& streams) {
  errno = 0;
  streams.out.flush();
  if (streams.out.fail()) {
    const int error = errno;
    streams.err << kName << ": the output could not be written"
                << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    status = kUnreadable;
  }
  streams.err.flush();
  return streams.err.fail() ? kUnreadable : status;
}

}  // namespace

int Run(std::span<const std::string_view> args, Services& services) {
  const Streams& given = services.streams;
  EscapingBuffer escaped_err(given.err.rdbuf());
  std::ostream err(&escaped_err);
  EscapingBuffer escaped_out(given.out.rdbuf());
  std::ostream terminal(&escaped_out);
  Streams io{given.in, given.out_is_terminal ? terminal : given.out, err, given.err_is_terminal,
             given.out_is_terminal};
  Context context{io, services.solver, services.save_file, services.app, services.pictures};
  return CheckWritten(RunGuarded(args, context), io);
}

}  // namespace cluewright::cli
