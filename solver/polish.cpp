#include "polish.h"

#include <limits>
#include <string>
#include <vector>

#include "tuning.h"

namespace cluewright::solver {

Polished Polish(const LanguageModel& model, const ClueWords& clue,
                const std::array<std::int8_t, 26>& key, double score, std::uint32_t fixed,
                bool allow_self) {
  Polished out{key, score, false, {}, 0};
  std::vector<std::uint32_t> masks;
  std::uint32_t letters = 0;
  for (const std::vector<std::int8_t>& word : clue.words) {
    std::uint32_t mask = 0;
    for (std::int8_t c : word) {
      if (c >= 0) mask |= 1u << c;
    }
    masks.push_back(mask);
    letters |= mask;
  }
  std::vector<bool> known(clue.words.size());
  for (int round = 0; round < kTuning.polish_rounds; ++round) {
    std::array<std::int8_t, 26> cipher_of;
    cipher_of.fill(-1);
    for (int c = 0; c < 26; ++c) {
      if (letters >> c & 1) {
        if (out.key[c] < 0) return out;  // a key with open letters is not one reading
        cipher_of[out.key[c]] = static_cast<std::int8_t>(c);
      }
    }
    for (std::size_t w = 0; w < clue.words.size(); ++w) {
      known[w] = model.InDictionary(LanguageModel::PlainOf(clue.words[w], out.key));
    }
    std::array<std::int8_t, 26> best_key{};
    double best = -std::numeric_limits<double>::infinity();
    for (int c = 0; c < 26; ++c) {
      if (!(letters >> c & 1) || (fixed >> c & 1)) continue;
      for (int p = 0; p < 26; ++p) {
        const int other = cipher_of[p];
        if (p == out.key[c] || (p == c && !allow_self)) continue;
        if (other >= 0 && other < c) continue;  // the trade was tried from the other letter
        if (other >= 0 && ((fixed >> other & 1) || (out.key[c] == other && !allow_self))) continue;
        std::array<std::int8_t, 26> next = out.key;
        if (other >= 0) next[other] = out.key[c];
        next[c] = static_cast<std::int8_t>(p);
        const std::uint32_t touched = (1u << c) | (other >= 0 ? 1u << other : 0);
        bool keeps = true;
        for (std::size_t w = 0; w < clue.words.size() && keeps; ++w) {
          if (known[w] && (masks[w] & touched)) {
            keeps = model.InDictionary(LanguageModel::PlainOf(clue.words[w], next));
          }
        }
        if (!keeps) continue;
        const double s = model.Score(clue, next).score;
        if (s > best) best = s, best_key = next;
      }
    }
    if (best > out.score) {
      // The key left behind is the new one's rival until a closer one is scored.
      out.rival = out.key, out.rival_score = out.score, out.has_rival = true;
      out.key = best_key, out.score = best;
      continue;
    }
    if (best > -std::numeric_limits<double>::infinity() &&
        (!out.has_rival || best > out.rival_score)) {
      out.rival = best_key, out.rival_score = best, out.has_rival = true;
    }
    break;
  }
  return out;
}

}  // namespace cluewright::solver
