// CPU per puzzle of two-word clues solved as --batch solves them (one Solver for the whole batch,
// which keeps each word pattern's dictionary readings) against the same clues each solved by a
// Solver of its own, which works out its readings afresh as every puzzle did before the batch
// shared them. Both run here, on this machine, so the ratio holds whatever the machine's speed.
// The goal is the step from 2.6 ms to 0.3 ms a puzzle, 0.3 / 2.6 of the cost.
#include <time.h>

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
constexpr int kRounds = 25;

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

  const double batch_start = ThreadCpuMilliseconds();
  const Solver batch(lexicon);
  for (int round = 0; round < kRounds; ++round) {
    for (const Puzzle& p : puzzles) {
      const Result r = batch.Solve(p.clue, p.options);
      if (round == 0) batch_answers.push_back(r.answers.empty() ? u"" : r.answers[0].text);
    }
  }
  const double shared = (ThreadCpuMilliseconds() - batch_start) / (kRounds * puzzles.size());

  if (batch_answers != fresh_answers) {
    std::fprintf(stderr, "the batch's answers differ from the single solves'\n");
    return 1;
  }
  std::printf("RATIO batch_two_word_cpu_vs_own_solver %.3f goal <= %.3f\n", shared / fresh,
              0.3 / 2.6);
  std::printf("INFO two-word clue, CPU a puzzle: %.3f ms in a batch, %.3f ms on its own\n", shared,
              fresh);
  return 0;
}
