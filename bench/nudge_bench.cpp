// How often the letters that --reveal would show are right, over a file of quips with their plain
// texts. The solver sees the first four columns only; the fifth is read here to score.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_words.h"
#include "input.h"
#include "nudges.h"
#include "quip_file.h"
#include "solver.h"

namespace {

using namespace cluewright::solver;

// The plain letter of each cipher letter, read off the quip and its plain text; -1 if unseen.
std::array<int, 26> TrueKey(std::string_view cipher, std::string_view plain) {
  std::array<int, 26> key;
  key.fill(-1);
  // The two texts are matched position by position, so they must line up; whatever the longer one
  // has past the shorter one's end is ignored. Cipher "BCB" with plain "ABA" gives key[1] = 0 and
  // key[2] = 1, and the other entries stay -1.
  for (std::size_t i = 0; i < std::min(cipher.size(), plain.size()); ++i) {
    const char c = cipher[i], p = plain[i];
    if (c >= 'A' && c <= 'Z' && p >= 'A' && p <= 'Z') key[c - 'A'] = p - 'A';
  }
  return key;
}

// Scores for one setting, summed over the quips: letters shown, those that match the true key, and
// quips that got at least one letter.
struct Tally {
  long shown = 0;
  long right = 0;
  int quips_with_one = 0;
  // With nothing shown this is 1.0, not a division by zero, so a run that reveals no letters still
  // meets the goal.
  double Precision() const { return shown ? 1.0 * right / shown : 1.0; }
};

}  // namespace

int main(int argc, char** argv) {
  std::string quips = CLUEWRIGHT_QUIPS;
  bool show_failures = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quips" && i + 1 < argc) {
      quips = argv[++i];
    } else if (arg == "--failures") {
      show_failures = true;
    } else {
      std::fprintf(stderr, "usage: %s [--quips FILE] [--failures]\n", argv[0]);
      return 2;
    }
  }
  std::ifstream file(quips);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read\n", quips.c_str());
    return 3;
  }
  // The entry of 26 asks for as many letters as the alphabet has. The RATIO line reads it as
  // asked[2], so its position matters.
  constexpr int kAsked[] = {1, 3, 26};
  Tally asked[std::size(kAsked)];
  // Below the reveal threshold too, to show what it trades.
  constexpr double kShares[] = {0.9, 0.95, 0.98, 0.99, 0.995, 0.999};
  Tally by_share[std::size(kShares)];
  int total = 0;
  std::vector<double> times;
  for (const BenchQuip& quip : ReadQuips(file)) {
    Options options;
    options.hints = quip.hints;
    const std::string& plain = quip.plain;
    const auto key = TrueKey(quip.cipher, plain);
    ++total;

    const auto start = std::chrono::steady_clock::now();
    // The solver is built inside the timed span, afresh for each quip, and the first pass also
    // pays for Words() mapping the word data.
    const Beliefs beliefs = WeighLetters(Solver(Words()), quip.clue, options);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count());

    for (std::size_t a = 0; a < std::size(kAsked); ++a) {
      const auto shown = LettersToReveal(beliefs, options, {}, kAsked[a]);
      asked[a].quips_with_one += !shown.empty();
      for (const Hint& h : shown) {
        ++asked[a].shown;
        // A cipher letter that the plain text does not cover has key -1, so showing it counts as
        // wrong.
        asked[a].right += key[h.cipher] == h.plain;
        // Limited to the pass of 26 so that the smaller requests do not print the same mistake
        // again.
        if (show_failures && kAsked[a] == 26 && key[h.cipher] != h.plain) {
          std::printf("WRONG %.*s %c=%c (is %c)\n  %.*s\n  %s\n", static_cast<int>(quip.id.size()),
                      quip.id.data(), 'A' + h.cipher, 'a' + h.plain, 'a' + key[h.cipher],
                      static_cast<int>(plain.size()), plain.data(),
                      EncodeUtf8(beliefs.result.answers[0].text).c_str());
        }
      }
    }
    for (std::size_t s = 0; s < std::size(kShares); ++s) {
      bool any = false;
      for (const LetterBelief& b : beliefs.letters) {
        // The thresholds overlap: a dictionary letter with share 0.992 counts under 0.9, 0.95,
        // 0.98 and 0.99, but not under 0.995.
        if (b.share < kShares[s] || !b.dictionary) continue;
        any = true;
        ++by_share[s].shown;
        by_share[s].right += key[b.cipher] == b.plain;
      }
      by_share[s].quips_with_one += any;
    }
  }
  // Every sure letter of every quip: the worst case of any --reveal N.
  std::printf("RATIO reveal_right %.4f goal >= 0.995\n", asked[2].Precision());
  for (std::size_t a = 0; a < std::size(kAsked); ++a) {
    std::printf("INFO --reveal %d: %ld letters shown, %.4f right, %d of %d quips got one\n",
                kAsked[a], asked[a].shown, asked[a].Precision(), asked[a].quips_with_one, total);
  }
  for (std::size_t s = 0; s < std::size(kShares); ++s) {
    std::printf("INFO share >= %.3f: %ld letters, %.4f right, %d quips with one\n", kShares[s],
                by_share[s].shown, by_share[s].Precision(), by_share[s].quips_with_one);
  }
  std::sort(times.begin(), times.end());
  // An empty file of quips leaves no times, and back() needs at least one.
  if (!times.empty()) {
    std::printf("INFO weighing letters: median %.1f ms, max %.1f ms\n", times[times.size() / 2],
                times.back());
  }
  // The status is 0 even when the ratio misses its goal; whoever reads the output has to compare
  // them.
  return 0;
}
