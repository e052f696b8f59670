// Accuracy, speed and memory of the solver over a file of quips with their plain texts.
// The solver sees the first four columns only; the fifth, the plain text, is read here to score.
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench_words.h"
#include "clue_words.h"
#include "input.h"
#include "language_model.h"
#include "quip_file.h"
#include "solver.h"

namespace {

using namespace cluewright::solver;

// Both bounds are inclusive and the ranges do not overlap, so a quip falls in one bucket at most.
// One under 20 or over 160 letters falls in none, yet still counts for the times, the certainty
// and the letters right.
struct Bucket {
  const char* name;
  int low;
  int high;
};
constexpr Bucket kBuckets[] = {
    {"20-29", 20, 29}, {"30-49", 30, 49}, {"50-99", 50, 99}, {"100-160", 100, 160}};

// The goals differ by set: the quips the solver is reported on, and the harder set it is tuned on.
struct Goals {
  const char* set;
  // Indexed like kBuckets, so the two lists must keep the same order and length.
  double solved[std::size(kBuckets)];
  double top5[3];        // 20-29, 30-49, and all of 50 letters and more
  double certain_share;  // of quips of 50 letters and more; 0 where the set has no goal
};
constexpr Goals kDevGoals{"dev", {0.75, 0.94, 0.98, 0.99}, {0.92, 0.99, 1.00}, 0.85};
constexpr Goals kTuneGoals{"tune", {0.62, 0.86, 0.95, 0.98}, {0.82, 0.95, 0.99}, 0};
constexpr double kCertainPrecisionGoal = 0.995;
// With --no-breaks: the quips with their spaces and punctuation taken out, in groups of five.
// Only the 50-99 and 100-160 goals are set, on both sets; 0 is no goal.
constexpr Goals kNoBreakGoals{"no-breaks", {0, 0, 0.70, 0.95}, {0, 0, 0}, 0};
constexpr double kNoBreakMedianMs = 200, kNoBreakP95Ms = 1000;

// The letters of a text in groups of five, as a clue without word breaks is printed.
template <typename Text>
Text InGroupsOfFive(const Text& text) {
  Text out;
  std::size_t letters = 0;
  for (auto c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter) continue;
    if (letters > 0 && letters % 5 == 0) out.push_back(' ');
    out.push_back(c);
    ++letters;
  }
  return out;
}

// Counts for one bucket. The first answer is among those searched for top5, so top5 is never below
// solved.
struct Tally {
  int total = 0;
  int solved = 0;
  int top5 = 0;
};

// Changes ASCII letters only: the bytes of a longer UTF-8 sequence lie above 'z' and pass through.
// The length stays the same, so the result can be compared with the plain text byte by byte.
std::string Upper(std::u16string_view text) {
  std::string out = EncodeUtf8(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The key that reads the clue as the plain text, -1 where the plain text has no letter.
Key TrueKey(std::u16string_view clue, const std::string& plain) {
  Key key;
  key.fill(-1);
  const std::string cipher = Upper(clue);
  for (std::size_t i = 0; i < std::min(cipher.size(), plain.size()); ++i) {
    const char c = cipher[i], p = plain[i];
    // Indexed by cipher letter, holding the plain one: X standing for T sets key[23] to 19.
    // Positions where either side is no capital letter are passed over.
    if (c >= 'A' && c <= 'Z' && p >= 'A' && p <= 'Z')
      key[c - 'A'] = static_cast<std::int8_t>(p - 'A');
  }
  return key;
}

// Nearest-rank percentile with no interpolation; takes a copy because it sorts.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Adding 0.5 before the cast rounds to the nearest index: the median of 5 values gives 0.5 * 4 +
  // 0.5 = 2.5, so index 2, the third smallest.
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// Only prints the figure beside its goal; nothing here compares the two.
void Ratio(const std::string& name, double value, const char* relation, double goal) {
  std::printf("RATIO %s %.3f goal %s %g\n", name.c_str(), value, relation, goal);
}

// Wall time of one run of the command-line program on a short clue, start to exit.
double ProcessMilliseconds(const std::string& program) {
  // Single quotes keep a program path with spaces in one piece for the shell; the clue needs
  // double quotes because it holds an apostrophe itself.
  const std::string command =
      "'" + program + "' \"P QTE'J QT PJ STI JLW DTEWC.\" --hint J=T > /dev/null";
  const auto start = std::chrono::steady_clock::now();
  // std::system goes through a shell, whose own start is part of the time. A failed run is
  // reported below, but its time is still returned.
  const int status = std::system(command.c_str());
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  if (status != 0) std::fprintf(stderr, "%s exited with %d\n", program.c_str(), status);
  return took.count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string quips = CLUEWRIGHT_QUIPS;
  std::string program = CLUEWRIGHT_SOLVE_PROGRAM;
  bool show_failures = false;
  bool no_breaks = false;
  std::string goals_name;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quips" && i + 1 < argc) {
      quips = argv[++i];
    } else if (arg == "--goals" && i + 1 < argc) {
      goals_name = argv[++i];
    } else if (arg == "--program" && i + 1 < argc) {
      program = argv[++i];
    } else if (arg == "--failures") {
      show_failures = true;
    } else if (arg == "--no-breaks") {
      no_breaks = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--quips FILE] [--goals dev|tune] [--program PATH] [--failures]\n"
                   "       [--no-breaks]\n"
                   "--goals defaults to tune for a file named tune-quips.tsv, else dev\n",
                   argv[0]);
      return 2;
    }
  }
  if (goals_name.empty()) goals_name = quips.ends_with("tune-quips.tsv") ? "tune" : "dev";
  if (goals_name != "dev" && goals_name != "tune") {
    std::fprintf(stderr, "--goals: dev or tune\n");
    return 2;
  }
  const Goals& goals = no_breaks ? kNoBreakGoals : goals_name == "tune" ? kTuneGoals : kDevGoals;
  std::ifstream file(quips);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read\n", quips.c_str());
    return 3;
  }

  const Solver solver(Words());
  Tally tallies[std::size(kBuckets)];
  int certain = 0, certain_right = 0, long_total = 0, long_certain = 0;
  long letters_total = 0, letters_right = 0;
  std::vector<double> times;
  for (BenchQuip quip : ReadQuips(file)) {
    if (no_breaks) {
      quip.clue = InGroupsOfFive(quip.clue);
      quip.plain = InGroupsOfFive(quip.plain);
    }
    Options options;
    options.top = 5;
    options.hints = quip.hints;
    const std::string& plain = quip.plain;
    const int letters = quip.letters;

    const auto start = std::chrono::steady_clock::now();
    const Result result = solver.Solve(quip.clue, options);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count());

    const bool solved = !result.answers.empty() && Upper(result.answers[0].text) == plain;
    bool in_top5 = false;
    for (const Answer& a : result.answers) in_top5 = in_top5 || Upper(a.text) == plain;
    for (std::size_t b = 0; b < std::size(kBuckets); ++b) {
      if (letters >= kBuckets[b].low && letters <= kBuckets[b].high) {
        ++tallies[b].total;
        tallies[b].solved += solved;
        tallies[b].top5 += in_top5;
      }
    }
    if (result.certain) {
      ++certain;
      certain_right += solved;
    }
    if (letters >= 50) {
      ++long_total;
      long_certain += result.certain;
    }
    if (!result.answers.empty()) {
      const std::string answer = Upper(result.answers[0].text);
      for (std::size_t i = 0; i < std::min(answer.size(), plain.size()); ++i) {
        if (plain[i] >= 'A' && plain[i] <= 'Z') {
          ++letters_total;
          letters_right += answer[i] == plain[i];
        }
      }
    }
    if (show_failures && !solved) {
      // The model's score of the plain text against the answer's: above it, the search missed
      // the plain text; below, the model prefers another reading.
      const double want = LanguageModel(Words())
                              .Score(SplitClue(quip.clue, kScoredTokens), TrueKey(quip.clue, plain))
                              .score;
      const double got = result.answers.empty() ? 0 : result.answers[0].score;
      std::printf("FAIL %.*s %d %s%s %s %.2f\n  want %s\n  got  %s\n",
                  static_cast<int>(quip.id.size()), quip.id.data(), letters,
                  in_top5 ? "(in top 5) " : "", result.certain ? "CERTAIN" : "unsure",
                  want > got ? "search" : "model", want - got, plain.c_str(),
                  result.answers.empty() ? "(none)" : Upper(result.answers[0].text).c_str());
    }
  }

  std::printf("INFO goals of the %s set\n", goals.set);
  for (std::size_t b = 0; b < std::size(kBuckets); ++b) {
    const Tally& t = tallies[b];
    Ratio(std::string("solved_") + kBuckets[b].name, t.total ? 1.0 * t.solved / t.total : 0,
          ">=", goals.solved[b]);
  }
  Ratio("top5_20-29", tallies[0].total ? 1.0 * tallies[0].top5 / tallies[0].total : 0,
        ">=", goals.top5[0]);
  Ratio("top5_30-49", tallies[1].total ? 1.0 * tallies[1].top5 / tallies[1].total : 0,
        ">=", goals.top5[1]);
  const int long_top5 = tallies[2].top5 + tallies[3].top5;
  const int long_count = tallies[2].total + tallies[3].total;
  Ratio("top5_50+", long_count ? 1.0 * long_top5 / long_count : 0, ">=", goals.top5[2]);
  // Unrounded: 3 wrong of 568 is 0.9947, which "%.3f" would print as the goal itself.
  std::printf("RATIO certain_precision %.4f goal >= %g\n",
              certain ? 1.0 * certain_right / certain : 1.0, kCertainPrecisionGoal);
  const double long_share = long_total ? 1.0 * long_certain / long_total : 0;
  if (goals.certain_share > 0) {
    Ratio("certain_share_50+", long_share, ">=", goals.certain_share);
  } else {
    std::printf("INFO certain share of 50+ letters %.3f\n", long_share);
  }
  Ratio("time_median_ms", Percentile(times, 0.5), "<=", no_breaks ? kNoBreakMedianMs : 20);
  Ratio("time_p95_ms", Percentile(times, 0.95), "<=", no_breaks ? kNoBreakP95Ms : 150);
  std::vector<double> starts;
  for (int i = 0; i < 5; ++i) starts.push_back(ProcessMilliseconds(program));
  Ratio("process_start_to_answer_ms", Percentile(starts, 0.5), "<=", 150);
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  Ratio("peak_memory_mb", static_cast<double>(self.ru_maxrss) / 1024.0, "<=", 250);
  std::printf("INFO letters right %.4f, certain %d of %zu, max time %.1f ms\n",
              letters_total ? 1.0 * letters_right / letters_total : 0, certain, times.size(),
              Percentile(times, 1.0));
  return 0;
}
