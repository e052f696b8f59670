#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "key.h"
#include "letter_groups.h"
#include "lexicon.h"

namespace cluewright::solver {

// A distinct clue word and the dictionary words that can stand for it.
struct CipherWord {
  std::vector<std::int8_t> cipher;    // letters, kApostrophe for an apostrophe
  std::vector<std::int8_t> distinct;  // its distinct cipher letters, in order of first use
  std::uint32_t mask = 0;
  int occurrences = 0;
  int letter_count = 0;
  float outside = 0;               // what a reading outside the dictionary is guessed to score
  std::vector<float> log_prob;     // per candidate, best first
  std::vector<std::int8_t> plain;  // per candidate, the plain letter of each distinct letter
  std::vector<std::uint32_t> plain_mask;  // per candidate, its plain letters
};

// A partial key both ways: the search and the context beam place candidates into it.
struct Mapping {
  Key to_plain = OpenKey();
  Key to_cipher = OpenKey();
  std::uint32_t used = 0;  // plain letters that stand for a cipher letter

  // Whether candidate `i` of `w` agrees with every placed letter and takes no plain letter that
  // another cipher letter holds.
  bool Fits(const CipherWord& w, std::size_t i) const {
    const std::int8_t* plain = &w.plain[i * w.distinct.size()];
    for (std::size_t j = 0; j < w.distinct.size(); ++j) {
      const int c = w.distinct[j];
      const int p = plain[j];
      if (to_plain[c] >= 0 ? to_plain[c] != p : to_cipher[p] >= 0) return false;
    }
    return true;
  }
  // Places every letter of candidate `i` of `w`, which must fit.
  void Place(const CipherWord& w, std::size_t i) {
    const std::size_t k = w.distinct.size();
    for (std::size_t j = 0; j < k; ++j) {
      const std::int8_t p = w.plain[i * k + j];
      to_plain[w.distinct[j]] = p;
      to_cipher[p] = w.distinct[j];
      used |= 1u << p;
    }
  }
};

// "hello" gives "abccd"; apostrophes stay.
std::string PatternOf(const std::int8_t* cipher, std::size_t length);

// Every dictionary reading of one letter pattern before any letter is fixed: the dictionary
// words of the pattern, and possessives and old verb forms of them, best first.
struct PatternReadings {
  std::size_t letters = 0;                // distinct letters of the pattern
  std::vector<float> log_prob;            // per reading, the word alone by the language model
  std::vector<std::int8_t> plain;         // per reading, the plain letter of each distinct letter
  std::vector<std::uint32_t> plain_mask;  // per reading, its plain letters
  // Per distinct letter, the readings grouped by that letter's plain letter, each group best
  // first: a word with a letter fixed reads only that letter's group. Built on the pattern's
  // second such use, as building costs about two scans of the readings, so a clue solved by a
  // Solver of its own only scans.
  struct Groups {
    std::atomic<std::uint32_t> uses{0};
    std::once_flag built;
    LetterGroups letters;
  };
  std::unique_ptr<Groups> groups = std::make_unique<Groups>();
};

// The readings of each pattern, worked out on first use and kept, so that a batch of clues pays
// for a pattern once. Only patterns with readings are kept, which the dictionary bounds. Safe to
// use from several threads.
class CandidateTable {
 public:
  explicit CandidateTable(const Lexicon& lexicon) : lexicon_(lexicon) {}
  CandidateTable(const CandidateTable&) = delete;
  CandidateTable& operator=(const CandidateTable&) = delete;

  const Lexicon& lexicon() const { return lexicon_; }
  // The readings of `pattern` (as PatternOf gives it); valid as long as the table.
  const PatternReadings& Readings(const std::string& pattern);

 private:
  const Lexicon& lexicon_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<const PatternReadings>> by_pattern_;
};

// Fills in the candidates of `word` (its cipher and occurrences set): the readings of its
// pattern that agree with the letters fixed so far (-1 where open) and, unless allowed, map no
// letter to itself.
void FindCandidates(CandidateTable& table, const Key& fixed_plain, const Key& fixed_cipher,
                    bool allow_self, CipherWord& word);

}  // namespace cluewright::solver
