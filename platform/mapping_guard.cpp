/*
 * Turns a SIGBUS inside a registered memory range, as when a mapped file shrinks under its reader,
 * into a message on standard error and an exit with kMappingChangedStatus. GuardMapping prepares
 * the message and publishes it in a slot, which OnBusError reads without a lock; UnguardMapping
 * frees the slot. The mutex orders only the writers.
 */
#include "mapping_guard.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace cluewright::platform {
namespace {

constexpr std::size_t kSlots = 8;
constexpr std::size_t kMessageBytes = 4096;

// Read by the signal handler, so filled before it is published and never freed.
struct Slot {
  // Zero marks a free slot. It is stored last with release and loaded first with acquire, so a
  // handler that sees it also sees the end, message and length.
  std::atomic<std::uintptr_t> begin{0};
  std::uintptr_t end = 0;
  char message[kMessageBytes] = {};
  std::size_t length = 0;
};

Slot slots[kSlots];
std::mutex slots_mutex;
std::once_flag handler_installed;
struct sigaction earlier_handler {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (const Slot& slot : slots) {
    const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    // The end is exclusive: for begin 0x1000 and size 0x200, 0x11ff matches and 0x1200 does not.
    if (begin != 0 && address >= begin && address < slot.end) {
      // Only what a signal handler may call: write and _exit.
      [[maybe_unused]] const ssize_t written = ::write(2, slot.message, slot.length);
      ::_exit(kMappingChangedStatus);
    }
  }
  // Not ours: as it would have been without us.
  if ((earlier_handler.sa_flags & SA_SIGINFO) != 0 && earlier_handler.sa_sigaction != nullptr) {
    earlier_handler.sa_sigaction(signal, info, context);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);
  ::raise(SIGBUS);
}

void InstallHandler() {
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &earlier_handler);
}

}  // namespace

void GuardMapping(const void* begin, std::size_t size, const std::string& path) {
  std::call_once(handler_installed, InstallHandler);
  const std::lock_guard lock(slots_mutex);
  // Takes the first free slot; with all of them in use, the range stays unguarded.
  for (Slot& slot : slots) {
    if (slot.begin.load(std::memory_order_relaxed) != 0) continue;
    const std::string text = std::string(program_invocation_short_name) + ": " + path +
                             ": the file changed on disk while in use; start again\n";
    // A longer text is cut; the handler writes by length, so no terminator is needed.
    slot.length = std::min(text.size(), kMessageBytes);
    std::memcpy(slot.message, text.data(), slot.length);
    slot.end = reinterpret_cast<std::uintptr_t>(begin) + size;
    slot.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_release);
    return;
  }
}

void UnguardMapping(const void* begin) {
  const std::lock_guard lock(slots_mutex);
  for (Slot& slot : slots) {
    if (slot.begin.load(std::memory_order_relaxed) == reinterpret_cast<std::uintptr_t>(begin)) {
      slot.begin.store(0, std::memory_order_release);
    }
  }
}

}  // namespace cluewright::platform
