#include "candidates.h"

#include <algorithm>
#include <span>
#include <utility>

#include "clue_words.h"
#include "language_model.h"

namespace cluewright::solver {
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

  // `text` stands for the first letters of the clue word and `tail` for the rest.
  auto add = [&](std::string_view text, std::string_view tail, float log_prob) {
    std::array<std::int8_t, 26> of_cipher;
    of_cipher.fill(-1);
    std::uint32_t used = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (w.cipher[i] >= 0) {
        of_cipher[w.cipher[i]] = static_cast<std::int8_t>(text[i] - 'a');
        used |= 1u << (text[i] - 'a');
      }
    }
    for (std::size_t i = 0; i < tail.size(); ++i) {
      const std::int8_t c = w.cipher[text.size() + i];
      if ((c == kApostrophe) != (tail[i] == '\'')) return;
      if (c == kApostrophe) continue;
      const auto p = static_cast<std::int8_t>(tail[i] - 'a');
      if (of_cipher[c] < 0 && (used >> p & 1)) return;
      if (of_cipher[c] >= 0 && of_cipher[c] != p) return;
      of_cipher[c] = p;
      used |= 1u << p;
    }
    for (std::size_t j = 0; j < k; ++j) {
      if (!allowed(w.distinct[j], of_cipher[w.distinct[j]])) return;
    }
    // Whole words such as "it's" come from the dictionary itself.
    if (!tail.empty() && lexicon.Find(std::string(text) + std::string(tail)) != Lexicon::kNoWord) {
      return;
    }
    found.emplace_back(log_prob, static_cast<std::uint32_t>(plain.size()));
    for (std::size_t j = 0; j < k; ++j) plain.push_back(of_cipher[w.distinct[j]]);
  };

  std::uint32_t first = 0;
  // Each word alone as the language model weighs it, so the search and the ranking agree.
  const LanguageModel model(lexicon);
  auto alone = [&](std::uint32_t id, const LanguageModel::Ending* ending = nullptr) {
    return static_cast<float>(model.AloneLogProb(id, ending));
  };
  const std::size_t whole =
      lexicon.WordsWithPattern(PatternOf(w.cipher.data(), w.cipher.size()), &first).size();
  for (std::uint32_t id = first; id < first + whole; ++id) add(lexicon.text(id), {}, alone(id));
  const std::size_t n = w.cipher.size();
  for (const LanguageModel::Ending& ending : LanguageModel::kEndings) {
    if (n < ending.tail.size() + 2) continue;
    const std::size_t stem = n - ending.tail.size();
    // The clue word's last letters must repeat as the ending's do ("e" included after E).
    const std::size_t from = ending.after_e ? stem - 1 : stem;
    std::string shape = ending.after_e ? "e" : "";
    shape += ending.tail;
    std::vector<std::int8_t> shape_letters;
    for (char c : shape) shape_letters.push_back(c == '\'' ? kApostrophe : c - 'a');
    if (PatternOf(w.cipher.data() + from, n - from) !=
        PatternOf(shape_letters.data(), shape_letters.size())) {
      continue;
    }
    const std::size_t stems =
        lexicon.WordsWithPattern(PatternOf(w.cipher.data(), stem), &first).size();
    for (std::uint32_t id = first; id < first + stems; ++id) {
      const std::string_view text = lexicon.text(id);
      if (ending.after_e && !text.ends_with('e')) continue;
      add(text, ending.tail, alone(id, &ending));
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
