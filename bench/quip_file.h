#pragma once

#include <cstdlib>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "input.h"

namespace cluewright::solver {

// One line of a benchmark file: what the solver is given, and the plain text it is scored by.
struct BenchQuip {
  std::string id;
  int letters = 0;
  std::string cipher;
  std::u16string clue;
  std::vector<Hint> hints;
  std::string plain;
};

// The quips of a file of id, letters, cipher, hint and plain text; lines that do not read are
// left out.
inline std::vector<BenchQuip> ReadQuips(std::istream& file) {
  std::vector<BenchQuip> quips;
  std::string line;
  while (std::getline(file, line)) {
    BatchLine columns;
    if (!ParseBatchLine(line, columns).empty()) continue;
    BenchQuip quip;
    if (!columns.hint.empty() && !ParseHints(columns.hint, quip.hints).empty()) continue;
    if (DecodeUtf8(columns.cipher, quip.clue)) continue;
    const std::string_view rest =
        std::string_view(line).substr(columns.hint.data() + columns.hint.size() - line.data());
    quip.plain = rest.empty() ? rest : rest.substr(1, rest.find('\t', 1) - 1);
    quip.id = columns.id;
    quip.letters = std::atoi(std::string(columns.letters).c_str());
    quip.cipher = columns.cipher;
    quips.push_back(std::move(quip));
  }
  return quips;
}

}  // namespace cluewright::solver
