#include "candidates.h"

#include <algorithm>
#include <span>
#include <utility>

#include "clue_words.h"
#include "language_model.h"

namespace cluewright::solver {
namespace {

constexpr int kLetterS = 's' - 'a';

}  // namespace

std::string PatternOf(const std::int8_t* cipher, std::size_t length) {
  std::string pattern;
  std::array<char, 26> code{};
  char next = 'a';
  for (std::size_t i = 0; i < length; ++i) {
    const std::int8_t c = cipher[i];
    if (c == kApostrophe) {
      pattern.push_back('\'');
    } else {
      if (code[c] == 0) code[c] = next++;
      pattern.push_back(code[c]);
    }
  }
  return pattern;
}

void FindCandidates(const Lexicon& lexicon, const std::array<std::int8_t, 26>& fixed_plain,
                    const std::array<std::int8_t, 26>& fixed_cipher, bool allow_self,
                    CipherWord& w) {
  for (std::int8_t c : w.cipher) {
    if (c < 0) continue;
    if (!(w.mask >> c & 1)) w.distinct.push_back(c);
    w.mask |= 1u << c;
    ++w.letter_count;
  }
  const std::size_t k = w.distinct.size();
  auto allowed = [&](int cipher, int plain) {
    if (cipher == plain && !allow_self) return false;
    return (fixed_plain[cipher] < 0 || fixed_plain[cipher] == plain) &&
           (fixed_cipher[plain] < 0 || fixed_cipher[plain] == cipher);
  };
  std::vector<std::pair<float, std::uint32_t>> found;  // log probability, index into `plain`
  std::vector<std::int8_t> plain;

  auto add = [&](std::string_view text, std::span<const std::int8_t> cipher, float log_prob,
                 bool possessive) {
    std::array<std::int8_t, 26> of_cipher;
    of_cipher.fill(-1);
    for (std::size_t i = 0; i < cipher.size(); ++i) {
      if (cipher[i] >= 0) of_cipher[cipher[i]] = static_cast<std::int8_t>(text[i] - 'a');
    }
    if (possessive) {
      const int last = w.cipher.back();
      if (of_cipher[last] >= 0 && of_cipher[last] != kLetterS) return;
      if (of_cipher[last] < 0 &&
          std::find(of_cipher.begin(), of_cipher.end(), kLetterS) != of_cipher.end()) {
        return;
      }
      of_cipher[last] = kLetterS;
    }
    for (std::size_t j = 0; j < k; ++j) {
      if (!allowed(w.distinct[j], of_cipher[w.distinct[j]])) return;
    }
    found.emplace_back(log_prob, static_cast<std::uint32_t>(plain.size()));
    for (std::size_t j = 0; j < k; ++j) plain.push_back(of_cipher[w.distinct[j]]);
  };

  std::uint32_t first = 0;
  for (const auto& entry :
       lexicon.WordsWithPattern(PatternOf(w.cipher.data(), w.cipher.size()), &first)) {
    add(lexicon.text(first++), w.cipher, entry.log_prob, false);
  }
  const std::size_t n = w.cipher.size();
  if (n >= 3 && w.cipher[n - 2] == kApostrophe && w.cipher[n - 1] >= 0) {
    const std::span<const std::int8_t> stem(w.cipher.data(), n - 2);
    for (const auto& entry :
         lexicon.WordsWithPattern(PatternOf(stem.data(), stem.size()), &first)) {
      const std::string_view text = lexicon.text(first++);
      // Whole words such as "it's" come from the dictionary itself.
      if (lexicon.Find(std::string(text) + "'s") != Lexicon::kNoWord) continue;
      add(text, stem, entry.log_prob + LanguageModel::kPossessive, true);
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  w.log_prob.reserve(found.size());
  w.plain.reserve(plain.size());
  for (const auto& [log_prob, at] : found) {
    w.log_prob.push_back(log_prob);
    w.plain.insert(w.plain.end(), plain.begin() + at, plain.begin() + at + k);
  }
}

}  // namespace cluewright::solver
