#include "solve_in_order.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cluewright::cli {
namespace {

class OrderedSolve {
 public:
  OrderedSolve(std::size_t count, std::size_t threads,
               const std::function<Solved(std::size_t)>& solve)
      : solve_(solve), done_(count), ahead_(4 * threads) {}

  // A worker thread's loop: the next puzzle while the output is not too far behind.
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock,
                    [&] { return stop_ || next_ >= done_.size() || next_ < emitted_ + ahead_; });
      if (stop_ || next_ >= done_.size()) return;
      const std::size_t i = next_++;
      lock.unlock();
      std::optional<Solved> solved;
      std::exception_ptr error;
      try {
        solved = solve_(i);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error) {
        failure_ = failure_ ? failure_ : error;
        stop_ = true;
      } else {
        done_[i] = std::move(solved);
      }
      changed_.notify_all();
    }
  }

  // Hands each puzzle to `emit` in order, until all are or a worker failed.
  void EmitInOrder(const std::function<void(std::size_t, const Solved&)>& emit) {
    std::unique_lock lock(mutex_);
    while (emitted_ < done_.size()) {
      changed_.wait(lock, [&] { return stop_ || done_[emitted_].has_value(); });
      if (stop_) break;
      const Solved solved = std::move(*done_[emitted_]);
      done_[emitted_].reset();
      lock.unlock();
      emit(emitted_, solved);
      lock.lock();
      ++emitted_;
      changed_.notify_all();
    }
  }

  // Lets every worker end: run before they are joined, however the emitting ended.
  void StopAll() {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }

  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  const std::function<Solved(std::size_t)>& solve_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<Solved>> done_;
  const std::size_t ahead_;
  std::size_t next_ = 0;
  std::size_t emitted_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;
};

}  // namespace

void SolveInOrder(std::size_t count, int jobs, const std::function<Solved(std::size_t)>& solve,
                  const std::function<void(std::size_t, const Solved&)>& emit) {
  const std::size_t threads = std::min(static_cast<std::size_t>(jobs), count);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) emit(i, solve(i));
    return;
  }
  OrderedSolve run(count, threads, solve);
  {
    std::vector<std::jthread> workers;
    struct StopAtEnd {
      OrderedSolve& run;
      ~StopAtEnd() { run.StopAll(); }
    };
    // Ends before the workers are joined, even when starting one of them throws.
    const StopAtEnd stop_at_end{run};
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back([&run] { run.Work(); });
    run.EmitInOrder(emit);
  }
  run.RethrowFailure();
}

}  // namespace cluewright::cli
