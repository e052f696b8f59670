// The costliest clue edit against one render of the same clue, taken in the same run, so the
// printed ratio holds on any machine. The table shows each alone; the ratio comes from pairs
// timed back to back, in alternating order, so a drift of the machine hits both sides of a pair.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "field_puzzle_view.h"

namespace cluewright {
namespace {

// The longest clue the clue box takes.
constexpr std::size_t kClueLimit = 32766;

// A newspaper-like clue of n characters: both cases, punctuation, digits, line breaks, and
// every letter A to Z.
std::u16string RealisticClue(std::size_t n) {
  const std::u16string text =
      u"Jackdaws love my big sphinx of quartz, said the 3 judges. \"Why?\" asked Wolf\n"
      u"The quick brown fox jumps over the lazy dog; Zebras vex quietly!\r\n";
  std::u16string clue;
  clue.reserve(n);
  while (clue.size() < n) clue.append(text, 0, std::min(text.size(), n - clue.size()));
  return clue;
}

// The same clue with every letter turned into E (case kept): setting it drops 25 letters.
std::u16string OnlyLetterE(std::u16string clue) {
  for (char16_t& c : clue) {
    if (c >= u'A' && c <= u'Z') c = u'E';
    if (c >= u'a' && c <= u'z') c = u'e';
  }
  return clue;
}

std::u16string GuessFor(int index) {
  return std::u16string(1, static_cast<char16_t>(u'a' + (index * 7 + 3) % kLetterCount));
}

void FillPuzzle(FieldPuzzleView& view, const std::u16string& clue) {
  view.SetClueText(clue);
  for (int i = 0; i < kLetterCount; ++i) view.SetLetterText(i, GuessFor(i));
}

void RenderSolution(benchmark::State& state, std::u16string clue) {
  FieldPuzzleView view;
  FillPuzzle(view, clue);
  for (auto _ : state) {
    view.model().RenderSolution();
    benchmark::DoNotOptimize(view.solution().data());
  }
}

// One clue edit that empties 25 guessed boxes: 25 letter reports nest inside the letter update,
// and the edit should still cost about one render.
void WorstClueChanged(benchmark::State& state) {
  const std::u16string full = RealisticClue(kClueLimit);
  const std::u16string reduced = OnlyLetterE(full);
  FieldPuzzleView view;
  for (auto _ : state) {
    state.PauseTiming();
    FillPuzzle(view, full);
    state.ResumeTiming();
    view.SetClueText(reduced);
    benchmark::DoNotOptimize(view.solution().data());
  }
}

constexpr int kPairs = 201;
// Each side of a pair repeats its work until it has taken about this long, so the clock's grain
// and one stray interruption weigh little.
constexpr auto kSideTime = std::chrono::microseconds(2000);

// This thread's processor time: beside other work on a shared machine, time spent waiting for a
// processor says nothing about the model.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
  }
};

// Nanoseconds per call of work, its setup left out of the time.
double TimeSide(const std::function<void()>& setup, const std::function<void()>& work, int calls) {
  Clock::duration total{};
  for (int i = 0; i < calls; ++i) {
    setup();
    const auto start = Clock::now();
    work();
    total += Clock::now() - start;
  }
  return std::chrono::duration<double, std::nano>(total).count() / calls;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The median of the pairs' ratios: a pair disturbed on one side is one outlier among many.
double PairedRatio(const std::function<void()>& measured_setup,
                   const std::function<void()>& measured, const std::function<void()>& baseline) {
  const auto nothing = [] {};
  const auto probe = Clock::now();
  baseline();
  const auto once = std::max<Clock::duration>(Clock::now() - probe, std::chrono::nanoseconds(1));
  const int calls = std::max(1, static_cast<int>(kSideTime / once));
  std::vector<double> ratios;
  for (int pair = 0; pair < kPairs; ++pair) {
    double measured_ns = 0;
    double baseline_ns = 0;
    if (pair % 2 == 0) {
      measured_ns = TimeSide(measured_setup, measured, calls);
      baseline_ns = TimeSide(nothing, baseline, calls);
    } else {
      baseline_ns = TimeSide(nothing, baseline, calls);
      measured_ns = TimeSide(measured_setup, measured, calls);
    }
    ratios.push_back(measured_ns / baseline_ns);
  }
  return Median(ratios);
}

void PrintWorstClueChangedRatio() {
  const std::u16string full = RealisticClue(kClueLimit);
  const std::u16string reduced = OnlyLetterE(full);
  FieldPuzzleView edited;
  FieldPuzzleView rendered;
  FillPuzzle(rendered, reduced);
  const double ratio = PairedRatio([&] { FillPuzzle(edited, full); },
                                   [&] {
                                     edited.SetClueText(reduced);
                                     benchmark::DoNotOptimize(edited.solution().data());
                                   },
                                   [&] {
                                     rendered.model().RenderSolution();
                                     benchmark::DoNotOptimize(rendered.solution().data());
                                   });
  std::printf("RATIO worst_clue_changed_32766 %.3f goal <= 2\n", ratio);
}

void RegisterAll() {
  const auto add = [](const char* name, auto fn, auto... args) {
    benchmark::RegisterBenchmark(name, fn, args...)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
  };
  add("RenderSolution/32766", RenderSolution, RealisticClue(kClueLimit));
  add("RenderSolution/32766/onlyE", RenderSolution, OnlyLetterE(RealisticClue(kClueLimit)));
  add("WorstClueChanged/32766", WorstClueChanged);
}

}  // namespace

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintWorstClueChangedRatio();
  return 0;
}

}  // namespace cluewright

int main(int argc, char** argv) { return cluewright::RunBenchmarks(argc, argv); }
