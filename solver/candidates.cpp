#include "candidates.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "clue_words.h"
#include "language_model.h"

namespace cluewright::solver {
namespace {

using Ending = LanguageModel::Ending;

// A pattern's letters as a clue word's: 0 for 'a', kApostrophe for an apostrophe.
std::vector<std::int8_t> PatternLetters(std::string_view pattern) {
  std::vector<std::int8_t> letters;
  letters.reserve(pattern.size());
  for (char c : pattern)
    letters.push_back(c == '\'' ? kApostrophe : static_cast<std::int8_t>(c - 'a'));
  return letters;
}

// Readings as they are found, then sorted: each with where its plain letters start.
class ReadingList {
 public:
  ReadingList(const Lexicon& lexicon, std::string_view pattern)
      : lexicon_(lexicon), model_(lexicon), letters_(PatternLetters(pattern)) {
    for (std::int8_t c : letters_) distinct_ = std::max<std::size_t>(distinct_, c + 1);
  }

  // The pattern's first letters spelled by the dictionary words of their own pattern, the rest
  // by the ending's tail.
  void AddWords(std::size_t stem, const Ending* ending) {
    std::uint32_t first = 0;
    const std::size_t count =
        lexicon_.WordsWithPattern(PatternOf(letters_.data(), stem), &first).size();
    for (std::uint32_t id = first; id < first + count; ++id) {
      const std::string_view text = lexicon_.text(id);
      if (ending != nullptr && ending->after_e && !text.ends_with('e')) continue;
      const std::string_view tail = ending != nullptr ? ending->tail : std::string_view();
      Add(text, tail, static_cast<float>(model_.AloneLogProb(id, ending)));
    }
  }

  // Whether the pattern can be a word with this ending: long enough, and its last letters repeat
  // as the ending's do ("e" included after E).
  bool EndingFits(const Ending& ending) const {
    const std::size_t n = letters_.size();
    if (n < ending.tail.size() + 2) return false;
    const std::size_t from = n - ending.tail.size() - (ending.after_e ? 1 : 0);
    const std::vector<std::int8_t> shape = ShapeLetters(ending);
    return PatternOf(letters_.data() + from, n - from) == PatternOf(shape.data(), shape.size());
  }

  std::size_t length() const { return letters_.size(); }

  // Best first; readings of equal score keep the order they were found in. A text reached two
  // ways (MAK + ETH, MAKE + TH) is kept once, at its better score.
  PatternReadings Sorted() {
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Found& a, const Found& b) { return a.log_prob > b.log_prob; });
    PatternReadings readings;
    readings.letters = distinct_;
    readings.log_prob.reserve(found_.size());
    readings.plain.reserve(plain_.size());
    readings.plain_mask.reserve(found_.size());
    std::unordered_set<std::string> seen;
    for (const Found& f : found_) {
      if (f.ending &&
          !seen.emplace(plain_.begin() + f.at, plain_.begin() + f.at + distinct_).second) {
        continue;
      }
      readings.log_prob.push_back(f.log_prob);
      readings.plain.insert(readings.plain.end(), plain_.begin() + f.at,
                            plain_.begin() + f.at + distinct_);
      std::uint32_t mask = 0;
      for (std::size_t j = 0; j < distinct_; ++j) mask |= 1u << plain_[f.at + j];
      readings.plain_mask.push_back(mask);
    }
    return readings;
  }

 private:
  struct Found {
    float log_prob;
    std::uint32_t at;  // into plain_
    bool ending;       // read with an ending: the only readings that may repeat a text
  };

  static std::vector<std::int8_t> ShapeLetters(const Ending& ending) {
    std::vector<std::int8_t> shape;
    if (ending.after_e) shape.push_back('e' - 'a');
    for (char c : ending.tail) shape.push_back(c == '\'' ? kApostrophe : c - 'a');
    return shape;
  }

  // `text` spells the pattern's first letters (it has their pattern) and `tail` the rest; kept
  // when both agree with the pattern: apostrophes in place, each letter read one way, no two
  // letters read alike. The word's own letters are held to it too, so that word data which does
  // not spell its patterns never becomes a key.
  void Add(std::string_view text, std::string_view tail, float log_prob) {
    Key plain_of;
    plain_of.fill(-1);
    std::uint32_t used = 0;
    if (!Reads(text, 0, plain_of, used) || !Reads(tail, text.size(), plain_of, used)) return;
    // Whole words such as "it's" come from the dictionary itself.
    if (!tail.empty() && lexicon_.Find(std::string(text) + std::string(tail)) != Lexicon::kNoWord) {
      return;
    }
    found_.push_back({log_prob, static_cast<std::uint32_t>(plain_.size()), !tail.empty()});
    plain_.insert(plain_.end(), plain_of.begin(), plain_of.begin() + distinct_);
  }

  bool Reads(std::string_view part, std::size_t from, std::array<std::int8_t, 26>& plain_of,
             std::uint32_t& used) const {
    for (std::size_t i = 0; i < part.size(); ++i) {
      const std::int8_t c = letters_[from + i];
      if ((c == kApostrophe) != (part[i] == '\'')) return false;
      if (c == kApostrophe) continue;
      const int p = part[i] - 'a';
      if (p < 0 || p >= 26) return false;
      if (plain_of[c] < 0 && (used >> p & 1)) return false;
      if (plain_of[c] >= 0 && plain_of[c] != p) return false;
      plain_of[c] = static_cast<std::int8_t>(p);
      used |= 1u << p;
    }
    return true;
  }

  const Lexicon& lexicon_;
  // Each word alone as the language model weighs it, so the search and the ranking agree.
  const LanguageModel model_;
  std::vector<std::int8_t> letters_;
  std::size_t distinct_ = 0;
  std::vector<Found> found_;
  std::vector<std::int8_t> plain_;
};

PatternReadings ReadingsOf(const Lexicon& lexicon, const std::string& pattern) {
  ReadingList list(lexicon, pattern);
  list.AddWords(list.length(), nullptr);
  for (const Ending& ending : LanguageModel::kEndings) {
    if (list.EndingFits(ending)) list.AddWords(list.length() - ending.tail.size(), &ending);
  }
  return list.Sorted();
}

// The word's distinct letters, its letter mask and its count of letters.
void DescribeLetters(CipherWord& w) {
  for (std::int8_t c : w.cipher) {
    if (c < 0) continue;
    if (!(w.mask >> c & 1)) w.distinct.push_back(c);
    w.mask |= 1u << c;
    ++w.letter_count;
  }
}

// Per distinct letter of the word, the plain letters it may stand for: those the fixed letters
// leave open, itself only when allowed.
std::vector<std::uint32_t> OpenPlain(const CipherWord& w, const Key& fixed_plain,
                                     const Key& fixed_cipher, bool allow_self) {
  std::vector<std::uint32_t> open;
  for (const std::int8_t c : w.distinct) {
    std::uint32_t mask = 0;
    for (int p = 0; p < 26; ++p) {
      if (c == p && !allow_self) continue;
      if ((fixed_plain[c] < 0 || fixed_plain[c] == p) &&
          (fixed_cipher[p] < 0 || fixed_cipher[p] == c)) {
        mask |= 1u << p;
      }
    }
    open.push_back(mask);
  }
  return open;
}

// Whether a reading's plain letters are each in their letter's open set: the plain test, one
// letter at a time.
bool FitsOpen(const std::int8_t* plain, const std::vector<std::uint32_t>& open) {
  for (std::size_t j = 0; j < open.size(); ++j) {
    if (!(open[j] >> plain[j] & 1)) return false;
  }
  return true;
}

// The plain test of FitsOpen for a word of at most eight letters whose open sets have the shape
// consistent hints give them: a hinted letter's one plain letter, or every letter but the hints'
// plain letters (and itself unless allowed). Then a reading fits when its plain letters meet the
// hints' exactly at the hinted places and its eight bytes, xored with the template, are zero
// where hinted and nonzero elsewhere. A batch filters thousands of readings a clue, so the test
// reads a reading in one load.
class FastFit {
 public:
  FastFit(const CipherWord& w, const std::vector<std::uint32_t>& open, std::uint32_t taken,
          bool allow_self) {
    constexpr std::uint32_t kAll = (1u << 26) - 1;
    const std::size_t k = w.distinct.size();
    if (k > 8) return;
    for (std::size_t j = 0; j < k; ++j) {
      const int c = w.distinct[j];
      std::uint64_t byte;
      if (std::popcount(open[j]) == 1 && (open[j] & taken) != 0) {
        const int p = std::countr_zero(open[j]);
        hinted_ |= 1u << p;
        byte = static_cast<std::uint64_t>(p);
        zero_ |= std::uint64_t{0xFF} << (8 * j);
      } else {
        const std::uint32_t self = allow_self ? 0 : 1u << c;
        if (open[j] != (kAll & ~taken & ~self)) return;
        byte = static_cast<std::uint64_t>(c);
        if (!allow_self) nonzero_ |= std::uint64_t{0xFF} << (8 * j);
      }
      template_ |= byte << (8 * j);
    }
    taken_ = taken;
    usable_ = true;
  }

  bool usable() const { return usable_; }

  // `plain` must have eight readable bytes.
  bool Fits(const std::int8_t* plain, std::uint32_t plain_mask) const {
    if ((plain_mask & taken_) != hinted_) return false;
    std::uint64_t bytes;
    std::memcpy(&bytes, plain, sizeof(bytes));
    const std::uint64_t x = bytes ^ template_;
    if ((x & zero_) != 0) return false;
    // A zero byte among those that must not be zero (the others are set to 0xFF).
    const std::uint64_t v = x | ~nonzero_;
    return ((v - 0x0101010101010101u) & ~v & 0x8080808080808080u) == 0;
  }

 private:
  bool usable_ = false;
  std::uint32_t taken_ = 0;   // plain letters the hints give
  std::uint32_t hinted_ = 0;  // those of this word's hinted letters
  std::uint64_t template_ = 0;
  std::uint64_t zero_ = 0;     // bytes of hinted letters
  std::uint64_t nonzero_ = 0;  // bytes of letters that may not stand for themselves
};

std::uint32_t TakenPlain(const Key& fixed_cipher) {
  std::uint32_t taken = 0;
  for (int p = 0; p < 26; ++p) {
    if (fixed_cipher[p] >= 0) taken |= 1u << p;
  }
  return taken;
}

// Copies the readings of `group` (all of them when there is none) that fit into `w`, in order.
void CopyFitting(const PatternReadings& readings,
                 const std::optional<std::span<const std::uint32_t>>& group,
                 const std::vector<std::uint32_t>& open, std::uint32_t taken, bool allow_self,
                 CipherWord& w) {
  const std::size_t k = w.distinct.size();
  const std::size_t group_size = group ? group->size() : readings.log_prob.size();
  const FastFit fast(w, open, taken, allow_self);
  // Readings whose eight bytes from their first lie inside the readings.
  const std::size_t loadable = readings.plain.size() >= 8
                                   ? (readings.plain.size() - 8) / std::max<std::size_t>(k, 1) + 1
                                   : 0;
  // Sized for every reading, written through pointers and cut to those that fit: a batch copies
  // thousands of readings a clue, and a growing vector checks its room on each. The plain
  // letters are written eight bytes at a time where they can be read so, into room for one write
  // past the last.
  w.log_prob.resize(group_size);
  w.plain_mask.resize(group_size);
  w.plain.resize(group_size * k + 8);
  float* log_prob = w.log_prob.data();
  std::uint32_t* plain_mask = w.plain_mask.data();
  std::int8_t* out = w.plain.data();
  for (std::size_t g = 0; g < group_size; ++g) {
    const std::size_t i = group ? (*group)[g] : g;
    const std::int8_t* plain = &readings.plain[i * k];
    if (fast.usable() && i < loadable) {
      if (!fast.Fits(plain, readings.plain_mask[i])) continue;
      std::memcpy(out, plain, 8);
    } else {
      if (!FitsOpen(plain, open)) continue;
      std::memcpy(out, plain, k);
    }
    out += k;
    *log_prob++ = readings.log_prob[i];
    *plain_mask++ = readings.plain_mask[i];
  }
  w.log_prob.resize(static_cast<std::size_t>(log_prob - w.log_prob.data()));
  w.plain_mask.resize(static_cast<std::size_t>(plain_mask - w.plain_mask.data()));
  w.plain.resize(static_cast<std::size_t>(out - w.plain.data()));
}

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

const PatternReadings& CandidateTable::Readings(const std::string& pattern) {
  static const PatternReadings kNone;
  {
    const std::lock_guard lock(mutex_);
    if (const auto it = by_pattern_.find(pattern); it != by_pattern_.end()) return *it->second;
  }
  // Worked out unlocked, so threads that need other patterns need not wait; a thread that lost
  // the race to the same pattern drops its copy, which is the same.
  auto readings = std::make_unique<const PatternReadings>(ReadingsOf(lexicon_, pattern));
  if (readings->log_prob.empty()) return kNone;
  const std::lock_guard lock(mutex_);
  return *by_pattern_.try_emplace(pattern, std::move(readings)).first->second;
}

void FindCandidates(CandidateTable& table, const Key& fixed_plain, const Key& fixed_cipher,
                    bool allow_self, CipherWord& w) {
  DescribeLetters(w);
  const PatternReadings& readings = table.Readings(PatternOf(w.cipher.data(), w.cipher.size()));
  const std::vector<std::uint32_t> open = OpenPlain(w, fixed_plain, fixed_cipher, allow_self);
  const std::size_t k = w.distinct.size();
  const std::size_t n = readings.log_prob.size();
  if (n == 0) return;
  // A letter the hints fix admits one plain letter: read only the readings that have it there,
  // from the smallest such group.
  std::optional<std::span<const std::uint32_t>> group;
  const auto fixed_to = [&](std::size_t j) {
    return std::popcount(open[j]) == 1 ? std::countr_zero(open[j]) : -1;
  };
  PatternReadings::Groups& groups = *readings.groups;
  const bool fixed = std::any_of(open.begin(), open.end(),
                                 [](std::uint32_t plain) { return std::popcount(plain) == 1; });
  if (fixed && groups.uses.fetch_add(1, std::memory_order_relaxed) > 0) {
    std::call_once(groups.built, [&] { groups.letters.Build(readings.plain.data(), n, k); });
    group = groups.letters.Smallest(fixed_to);
  }
  CopyFitting(readings, group, open, TakenPlain(fixed_cipher), allow_self, w);
}

}  // namespace cluewright::solver
