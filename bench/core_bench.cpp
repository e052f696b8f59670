// The costliest clue edit against one render of the same clue, taken in the same run, so the
// printed ratio holds on any machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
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

struct Ratio {
  const char* name;
  const char* measured;
  const char* baseline;
  double goal;
};

constexpr Ratio kRatios[] = {
    {"worst_clue_changed_32766", "WorstClueChanged/32766", "RenderSolution/32766/onlyE", 2},
};

double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void RegisterAll() {
  const auto add = [](const char* name, auto fn, auto... args) {
    benchmark::RegisterBenchmark(name, fn, args...)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ComputeStatistics("min", Fastest)
        ->DisplayAggregatesOnly(true);
  };
  add("RenderSolution/32766", RenderSolution, RealisticClue(kClueLimit));
  add("RenderSolution/32766/onlyE", RenderSolution, OnlyLetterE(RealisticClue(kClueLimit)));
  add("WorstClueChanged/32766", WorstClueChanged);
}

// Shows the usual table and keeps each benchmark's fastest repetition: on a shared machine the
// minimum is the figure least disturbed by other work.
class FastestTimeReporter : public benchmark::ConsoleReporter {
 public:
  FastestTimeReporter() : ConsoleReporter(OO_None) {}

  std::map<std::string, double> seconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") continue;
      seconds[run.run_name.function_name] =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  FastestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  for (const Ratio& ratio : kRatios) {
    const auto measured = reporter.seconds.find(ratio.measured);
    const auto baseline = reporter.seconds.find(ratio.baseline);
    if (measured == reporter.seconds.end() || baseline == reporter.seconds.end()) {
      continue;  // filtered out on the command line
    }
    std::printf("RATIO %s %.2f goal <= %g\n", ratio.name, measured->second / baseline->second,
                ratio.goal);
  }
  return 0;
}

}  // namespace cluewright

int main(int argc, char** argv) { return cluewright::RunBenchmarks(argc, argv); }
