// How well the clue is read off pictures: a set made by the picture generator (truth.jsonl and a
// folder per condition), each picture read as the programs read it, in the reader process.
//   picture_bench SETDIR [--condition NAME] [--reader PROGRAM] [--failures]
// Solved end to end: the solver, as the command line runs it, on what was read. A set made with
// the generator's --page (the clue among a heading, a date, yesterday's answer...) has its lines
// named with "_page" after the condition.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_words.h"
#include "clue_reading.h"
#include "input.h"
#include "language_model.h"
#include "look_alikes.h"
#include "picture_reader.h"
#include "solver.h"

namespace {

using namespace cluewright::picture;

struct Truth {
  std::string id;
  std::string cipher;
  std::string plain;
  char hint_cipher = 0;
  char hint_plain = 0;
};

// The string value of "key" in one line of JSON; the generator writes ASCII and simple escapes.
std::string Field(const std::string& line, const std::string& key) {
  const std::string start = "\"" + key + "\": \"";
  auto at = line.find(start);
  if (at == std::string::npos) return {};
  std::string value;
  for (at += start.size(); at < line.size() && line[at] != '"'; ++at) {
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    value += line[at];
  }
  return value;
}

std::vector<Truth> ReadTruth(const std::filesystem::path& file, bool& page) {
  std::vector<Truth> truths;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    page = page || line.find("\"page\": {") != std::string::npos;
    Truth truth{Field(line, "id"), Field(line, "cipher"), Field(line, "plain")};
    const auto cipher = Field(line, "hint_cipher");
    const auto plain = Field(line, "hint_plain");
    if (truth.id.empty() || cipher.size() != 1 || plain.size() != 1) continue;
    truth.hint_cipher = cipher[0];
    truth.hint_plain = plain[0];
    truths.push_back(truth);
  }
  return truths;
}

std::string Letters(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') out += c;
  }
  return out;
}

// The words alone, punctuation left out: a certain answer is wrong when these are.
std::string WordsOf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letter) {
      out += c;
    } else if (c == ' ' && !out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Each word as its shape: letters as x, apostrophes and hyphens kept.
std::vector<std::string> Shapes(const std::string& text) {
  std::vector<std::string> shapes;
  std::string shape;
  auto flush = [&] {
    if (shape.find('x') != std::string::npos) shapes.push_back(shape);
    shape.clear();
  };
  for (const char c : text) {
    if (c == ' ') flush();
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) shape += 'x';
    if (c == '\'' || c == '-') shape += c;
  }
  flush();
  return shapes;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Ratio(const std::string& name, double value, const char* relation, double goal) {
  std::printf("RATIO %s %.4f goal %s %g\n", name.c_str(), value, relation, goal);
}

struct Solved {
  std::string answer;  // upper-cased, empty when there is none
  bool certain = false;
};

// The answer the solver gives for what was read, as the command line solves it: the read hint
// as a hint.
Solved Solve(const ClueReading& read, const WordTest& is_common) {
  using namespace cluewright::solver;
  std::u16string clue;
  if (read.clue.empty() || DecodeUtf8(read.clue, clue)) return {};
  Options options;
  if (read.hint) ParseHints(std::string{read.hint->cipher, '=', read.hint->plain}, options.hints);
  if (!CheckHints(clue, options).empty()) options.hints.clear();
  const Solver solver(Words());
  const Result result = solver.Solve(clue, options);
  if (result.answers.empty()) return {};
  const std::string text = EncodeUtf8(result.answers[0].text);
  const auto sure_answer = [&](const std::string& reading) {
    std::u16string other_clue;
    if (DecodeUtf8(reading, other_clue)) return std::string();
    const Result other = solver.Solve(other_clue, options);
    return other.certain && !other.answers.empty() &&
                   other.answers[0].score > result.answers[0].score
               ? EncodeUtf8(other.answers[0].text)
               : std::string();
  };
  const bool sure = result.certain && SureOfReading(read, text, is_common) &&
                    NoLookAlikeRival(read.clue, text, sure_answer);
  std::string answer = text;
  for (char& c : answer) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return {answer, sure};
}

struct Condition {
  const char* name;
  const char* extension;
  double letters_goal;
  double shapes_goal;
  double solved_goal;
};

constexpr Condition kConditions[] = {{"screen", "png", 0.998, 0.90, 0.85},
                                     {"scan", "png", 0.998, 0.90, 0.85},
                                     {"news", "png", 0.998, 0.90, 0.85},
                                     {"photo", "jpg", 0.97, 0.45, 0.50}};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path set;
  bool show_failures = false;
  std::string only;
  // The reader and model of this build, wherever the benchmark itself was built; another reader
  // program may stand in for it, to measure a change before it is made.
  PictureReader reader = DefaultPictureReader();
  reader.program = CLUEWRIGHT_PICTURE_READER;
  reader.model_folder = CLUEWRIGHT_PICTURE_MODEL;
  // The clue's words looked up as the programs look them up.
  reader.is_word = [](std::string_view word) {
    return cluewright::solver::LanguageModel(Words()).InDictionary(word);
  };
  const WordTest is_common = [](std::string_view word) {
    return cluewright::solver::LanguageModel(Words()).IsCommonWord(word);
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--condition" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--reader" && i + 1 < argc) {
      reader.program = argv[++i];
    } else if (arg == "--failures") {
      show_failures = true;
    } else if (set.empty() && !arg.starts_with("-")) {
      set = arg;
    } else {
      set.clear();
      break;
    }
  }
  if (set.empty()) {
    std::fprintf(stderr, "usage: %s SETDIR [--condition NAME] [--reader PROGRAM] [--failures]\n",
                 argv[0]);
    return 2;
  }
  bool page = false;
  const auto truths = ReadTruth(set / "truth.jsonl", page);
  if (truths.empty()) {
    std::fprintf(stderr, "%s: no truth.jsonl with clues\n", set.c_str());
    return 3;
  }
  long peak_kilobytes = 0;
  int certain_wrong = 0;
  for (const auto& condition : kConditions) {
    if (!only.empty() && only != condition.name) continue;
    double letters = 0;
    int shapes = 0, solved = 0, hints = 0, wrong_hints = 0, count = 0;
    int doubtful = 0, doubtful_wrong = 0, sure_wrong = 0, certain = 0;
    std::vector<double> times;
    std::vector<double> cpu_times;
    for (const auto& truth : truths) {
      const auto file = set / condition.name / (truth.id + "." + condition.extension);
      const auto start = std::chrono::steady_clock::now();
      const auto result = ReadPicture(reader, file);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      times.push_back(took.count());
      cpu_times.push_back(result.cpu_milliseconds);
      peak_kilobytes = std::max(peak_kilobytes, result.peak_kilobytes);
      ++count;
      const auto& read = result.reading;
      const auto want = Letters(truth.cipher);
      const auto got = Letters(read.clue);
      letters += 1.0 - std::min(1.0, static_cast<double>(EditDistance(want, got)) /
                                         static_cast<double>(want.size()));
      const bool shape_right = Shapes(truth.cipher) == Shapes(read.clue);
      shapes += shape_right;
      if (read.hint) {
        const bool right =
            read.hint->cipher == truth.hint_cipher && read.hint->plain == truth.hint_plain;
        hints += right;
        wrong_hints += !right;
      }
      // Doubt marks against the truth, where the letters line up one for one.
      if (read.clue.size() == truth.cipher.size()) {
        for (std::size_t i = 0; i < read.clue.size(); ++i) {
          const bool wrong = read.clue[i] != truth.cipher[i];
          doubtful += read.doubtful[i];
          doubtful_wrong += read.doubtful[i] && wrong;
          sure_wrong += !read.doubtful[i] && wrong;
        }
      }
      const Solved answer = result.status == ReadStatus::kRead ? Solve(read, is_common) : Solved{};
      const bool solved_here = answer.answer == truth.plain;
      solved += solved_here;
      certain += answer.certain;
      if (answer.certain && WordsOf(answer.answer) != WordsOf(truth.plain)) {
        ++certain_wrong;
        if (show_failures) {
          std::printf("CERTAIN-WRONG %s/%s %s\n", condition.name, truth.id.c_str(),
                      answer.answer.c_str());
        }
      }
      if (show_failures && shape_right && got == want && !solved_here) {
        std::printf("UNSOLVED %s/%s %s\n  want %s\n", condition.name, truth.id.c_str(),
                    answer.answer.c_str(), truth.plain.c_str());
      }
      if (show_failures && (!shape_right || got != want)) {
        std::printf("MISREAD %s/%s %s\n  want %s\n  got  %s\n", condition.name, truth.id.c_str(),
                    result.message.c_str(), truth.cipher.c_str(), read.clue.c_str());
      }
    }
    const std::string name = std::string(condition.name) + (page ? "_page" : "");
    Ratio("letters_right_" + name, letters / count, ">=", condition.letters_goal);
    Ratio("word_shapes_exact_" + name, 1.0 * shapes / count, ">=", condition.shapes_goal);
    Ratio("solved_end_to_end_" + name, 1.0 * solved / count, ">=", condition.solved_goal);
    if (name.starts_with("screen")) Ratio("median_ms_" + name, Median(times), "<=", 400);
    std::printf(
        "INFO %s: hint right %d, wrong %d of %d; %d letters marked doubtful, %d of them wrong; "
        "%d wrong letters unmarked; %d answers certain; median %.0f ms, of it %.0f ms of the "
        "reader's CPU time\n",
        name.c_str(), hints, wrong_hints, count, doubtful, doubtful_wrong, sure_wrong, certain,
        Median(times), Median(cpu_times));
    std::fflush(stdout);
  }
  Ratio(page ? "peak_memory_mb_page" : "peak_memory_mb",
        static_cast<double>(peak_kilobytes) / 1024.0, "<=", 150);
  Ratio(page ? "certain_wrong_page" : "certain_wrong", certain_wrong, "<=", 0);
  return 0;
}
