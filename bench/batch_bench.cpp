// CPU per puzzle of two-word clues solved as --batch solves them: one Solver for the whole batch,
// which keeps each word pattern's dictionary readings. The goal is an absolute cost, 0.3 ms of
// CPU a puzzle on the machine it was set on. A fresh Solver per puzzle made a poor baseline for
// it: the solver's own speed-ups shrink that cost too, so the ratio's goal drifted. The baseline
// here is a fixed reference workload that shares no code with the solver (sorting and binary
// searches of pseudo-random keys, the kind of work the solver does), run in the same process
// between the rounds; the goal is 0.3 ms over the reference's CPU time on the machine the goal
// was measured on, so the ratio holds the goal on a faster or slower machine. A puzzle solved by
// a Solver of its own is still shown, as what the batch saves.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_words.h"
#include "input.h"
#include "solver.h"

namespace {

using namespace cluewright::solver;

// Short phrases of common words, whose patterns have the most readings.
constexpr const char* kPhrases[] = {
    "GOOD MORNING", "HAPPY BIRTHDAY", "THANK YOU",   "BLUE MOON",     "BREAD BUTTER",
    "HOT DOG",      "NEW YORK",       "BIG DEAL",    "SWEET DREAMS",  "OPEN DOOR",
    "COLD WATER",   "FAST FOOD",      "GREEN LIGHT", "HIGH SCHOOL",   "LAST CHANCE",
    "OLD FRIENDS",  "DEEP SLEEP",     "QUIET NIGHT", "BRIGHT FUTURE", "SMALL WORLD"};
constexpr int kRounds = 25;  // of the batch, and runs of the reference

struct Puzzle {
  std::u16string clue;
  Options options;
};

// Each phrase under a shift of its own (no letter stands for itself), with its first letter as
// the hint, as a quip file gives one.
std::vector<Puzzle> Puzzles() {
  std::vector<Puzzle> puzzles;
  int shift = 1;
  for (const char* phrase : kPhrases) {
    Puzzle p;
    for (const char* c = phrase; *c != '\0'; ++c) {
      p.clue.push_back(*c == ' ' ? u' ' : static_cast<char16_t>(u'A' + (*c - 'A' + shift) % 26));
    }
    p.options.hints.push_back({(phrase[0] - 'A' + shift) % 26, phrase[0] - 'A'});
    puzzles.push_back(std::move(p));
    shift = shift % 25 + 1;
  }
  return puzzles;
}

double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The reference workload: 8192 pseudo-random keys sorted, then as many looked up. Its result is
// returned so that no part of it can be left out.
std::uint64_t Reference() {
  constexpr std::size_t kKeys = 1 << 13;
  std::uint64_t x = 0x9E3779B97F4A7C15u;
  auto next = [&] {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    return x;
  };
  std::vector<std::uint64_t> keys(kKeys);
  for (std::uint64_t& k : keys) k = next();
  std::sort(keys.begin(), keys.end());
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < kKeys; ++i) {
    sum += static_cast<std::uint64_t>(std::lower_bound(keys.begin(), keys.end(), next()) -
                                      keys.begin());
  }
  return sum;
}
// CPU of one Reference() on the machine where the batch's goal of 0.3 ms a puzzle was measured
// (the median of six runs of this program on the shared two-core build machine).
constexpr double kReferenceMs = 1.02;
constexpr double kGoalMs = 0.3;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  const Lexicon& lexicon = Words();
  const std::vector<Puzzle> puzzles = Puzzles();
  std::vector<std::u16string> fresh_answers, batch_answers;

  const double fresh_start = ThreadCpuMilliseconds();
  for (int round = 0; round < kRounds; ++round) {
    for (const Puzzle& p : puzzles) {
      const Result r = Solver(lexicon).Solve(p.clue, p.options);
      if (round == 0) fresh_answers.push_back(r.answers.empty() ? u"" : r.answers[0].text);
    }
  }
  const double fresh = (ThreadCpuMilliseconds() - fresh_start) / (kRounds * puzzles.size());

  // Rounds of the batch and runs of the reference alternate, and each takes its median, so that
  // a moment of load on the machine moves neither figure.
  const Solver batch(lexicon);
  std::vector<double> shared_rounds, reference_runs;
  std::uint64_t reference_sum = 0;
  for (int round = 0; round < kRounds; ++round) {
    const double start = ThreadCpuMilliseconds();
    for (const Puzzle& p : puzzles) {
      const Result r = batch.Solve(p.clue, p.options);
      if (round == 0) batch_answers.push_back(r.answers.empty() ? u"" : r.answers[0].text);
    }
    shared_rounds.push_back((ThreadCpuMilliseconds() - start) / puzzles.size());
    const double reference_start = ThreadCpuMilliseconds();
    reference_sum += Reference();
    reference_runs.push_back(ThreadCpuMilliseconds() - reference_start);
  }
  // The first round pays for the patterns' readings; later rounds show the batch's steady cost.
  const double shared = Median(shared_rounds);
  const double reference = Median(reference_runs);

  if (batch_answers != fresh_answers) {
    std::fprintf(stderr, "the batch's answers differ from the single solves'\n");
    return 1;
  }
  std::printf("RATIO batch_two_word_cpu_vs_reference %.3f goal <= %.3f\n", shared / reference,
              kGoalMs / kReferenceMs);
  std::printf(
      "INFO two-word clue, CPU a puzzle: %.3f ms in a batch (goal %.1f ms where the reference "
      "takes %.3f ms; here it takes %.3f ms), %.3f ms on its own (%.3f of that)\n",
      shared, kGoalMs, kReferenceMs, reference, fresh, shared / fresh);
  std::printf("INFO reference check %llu\n", static_cast<unsigned long long>(reference_sum));
  return 0;
}
