#include "unbroken_climb.h"

#include <algorithm>
#include <array>

namespace cluewright::solver {
namespace {

// Climbs from fresh keys until the best key has been reached this often, or the restarts run
// out. Tune set, --no-breaks: 60 restarts and 3 times solved_50-99 0.412, solved_100-160 0.867;
// 200 and 5, 0.608 and 0.903; 1000 and 10, 0.732 and 0.931; 2000 and 20, 0.772 and 0.935 at
// nearly twice the time. Climbing again from a few swaps off the best key instead of from fresh
// keys solved fewer (200 and 5: 0.500 and 0.899).
constexpr int kBestReached = 10;
constexpr int kMaxRestarts = 1000;

// A small generator of our own, so that every standard library gives the same keys.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Below(std::uint32_t n) {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) % n);
  }

 private:
  std::uint64_t state_;
};

class Climber {
 public:
  Climber(const Lexicon& lexicon, std::span<const std::int8_t> letters, std::span<const Hint> hints,
          bool allow_self)
      : lexicon_(lexicon),
        letters_(letters.begin(), letters.end()),
        text_(letters.size()),
        allow_self_(allow_self) {
    fixed_ = OpenKey();
    std::array<bool, kLetters> present{}, plain_taken{};
    for (const Hint& h : hints) {
      fixed_[h.cipher] = static_cast<std::int8_t>(h.plain);
      plain_taken[h.plain] = true;
    }
    for (std::int8_t c : letters_) present[c] = true;
    for (int c = 0; c < kLetters; ++c) {
      if (present[c] && fixed_[c] < 0) free_cipher_.push_back(c);
    }
    for (int p = 0; p < kLetters; ++p) {
      if (!plain_taken[p]) free_plain_.push_back(p);
    }
    // Each letter's windows: the positions whose score a change of its reading changes.
    for (std::size_t i = 0; i < letters_.size(); ++i) {
      for (std::size_t end = std::max<std::size_t>(i, 3); end < std::min(i + 4, letters_.size());
           ++end) {
        std::vector<int>& w = windows_[letters_[i]];
        if (w.empty() || w.back() < static_cast<int>(end)) w.push_back(static_cast<int>(end));
      }
    }
  }

  bool Usable() const { return free_cipher_.size() <= free_plain_.size(); }

  // A random key over the free letters: the free plain letters shuffled, the first ones given
  // to the free cipher letters in order, the rest kept spare.
  void Start(Random& random) {
    plain_ = free_plain_;
    for (std::size_t i = plain_.size(); i > 1; --i) {
      std::swap(plain_[i - 1], plain_[random.Below(static_cast<std::uint32_t>(i))]);
    }
    RemoveSelfReadings(random);
    Reread();
  }

  // Swaps of two plain letters (given or spare) while any raises the score; the final score.
  long Climb() {
    long best = Score();
    for (bool better = true; better;) {
      better = false;
      for (std::size_t i = 0; i < free_cipher_.size(); ++i) {
        for (std::size_t j = i + 1; j < plain_.size(); ++j) {
          if (!Allowed(i, j)) continue;
          const long gain = SwapGain(i, j);
          if (gain > 0) {
            ApplySwap(i, j);
            best += gain;
            better = true;
          }
        }
      }
    }
    return best;
  }

  Key CurrentKey() const {
    Key key = fixed_;
    for (std::size_t i = 0; i < free_cipher_.size(); ++i) {
      key[free_cipher_[i]] = static_cast<std::int8_t>(plain_[i]);
    }
    return key;
  }

 private:
  void RemoveSelfReadings(Random& random) {
    for (bool clash = !allow_self_; clash;) {
      clash = false;
      for (std::size_t i = 0; i < free_cipher_.size(); ++i) {
        if (plain_[i] != free_cipher_[i]) continue;
        std::swap(plain_[i], plain_[random.Below(static_cast<std::uint32_t>(plain_.size()))]);
        clash = true;
      }
    }
  }

  void Reread() {
    const Key key = CurrentKey();
    for (std::size_t i = 0; i < letters_.size(); ++i) text_[i] = key[letters_[i]];
  }

  // Whether the swap leaves every letter read as another (when it must be).
  bool Allowed(std::size_t i, std::size_t j) const {
    if (allow_self_) return true;
    if (plain_[j] == free_cipher_[i]) return false;
    return j >= free_cipher_.size() || plain_[i] != free_cipher_[j];
  }

  int Window(int end, int from, int to_a, int b, int to_b) const {
    int context = 0;
    for (int k = end - 3; k < end; ++k)
      context = context * kLetters + ReadAt(k, from, to_a, b, to_b);
    return lexicon_.RunningSteps(context, ReadAt(end, from, to_a, b, to_b));
  }

  int ReadAt(int k, int a, int to_a, int b, int to_b) const {
    const int c = letters_[static_cast<std::size_t>(k)];
    return c == a ? to_a : c == b ? to_b : text_[static_cast<std::size_t>(k)];
  }

  // What the swap of the readings of free_cipher_[i] and plain_[j] adds to the score.
  long SwapGain(std::size_t i, std::size_t j) const {
    const int a = free_cipher_[i];
    const int b = j < free_cipher_.size() ? free_cipher_[j] : -1;
    const std::vector<int>& wa = windows_[a];
    static const std::vector<int> kNone;
    const std::vector<int>& wb = b >= 0 ? windows_[b] : kNone;
    long gain = 0;
    std::size_t x = 0, y = 0;
    while (x < wa.size() || y < wb.size()) {
      int end;
      if (y == wb.size() || (x < wa.size() && wa[x] < wb[y])) {
        end = wa[x++];
      } else if (x == wa.size() || wb[y] < wa[x]) {
        end = wb[y++];
      } else {
        end = wa[x++];
        ++y;
      }
      gain += Window(end, a, plain_[j], b, plain_[i]) - Window(end, -2, 0, -2, 0);
    }
    return gain;
  }

  void ApplySwap(std::size_t i, std::size_t j) {
    std::swap(plain_[i], plain_[j]);
    const int a = free_cipher_[i];
    const int b = j < free_cipher_.size() ? free_cipher_[j] : -1;
    for (std::size_t k = 0; k < letters_.size(); ++k) {
      if (letters_[k] == a) text_[k] = static_cast<std::int8_t>(plain_[i]);
      if (letters_[k] == b) text_[k] = static_cast<std::int8_t>(plain_[j]);
    }
  }

  long Score() const {
    long total = 0;
    for (std::size_t end = 3; end < letters_.size(); ++end) {
      total += Window(static_cast<int>(end), -2, 0, -2, 0);
    }
    return total;
  }

  const Lexicon& lexicon_;
  std::vector<std::int8_t> letters_;
  std::vector<std::int8_t> text_;  // each letter's reading under the current key
  bool allow_self_;
  Key fixed_;
  std::vector<int> free_cipher_;
  std::vector<int> free_plain_;
  std::vector<int> plain_;  // of each free cipher letter in order, then the spare ones
  std::array<std::vector<int>, kLetters> windows_;
};

void Keep(std::vector<ClimbedKey>& kept, const Key& key, double score, std::size_t keep) {
  for (const ClimbedKey& k : kept) {
    if (k.key == key) return;
  }
  kept.push_back({key, score});
  std::sort(kept.begin(), kept.end(),
            [](const ClimbedKey& a, const ClimbedKey& b) { return a.score > b.score; });
  if (kept.size() > keep) kept.pop_back();
}

}  // namespace

long RunningScore(const Lexicon& lexicon, std::span<const std::int8_t> letters, const Key& key) {
  long total = 0;
  int context = 0;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const int plain = key[letters[i]];
    if (i >= 3) total += lexicon.RunningSteps(context, plain);
    context = (context * kLetters + plain) % (kLetters * kLetters * kLetters);
  }
  return total;
}

std::vector<ClimbedKey> ClimbUnbrokenKeys(const Lexicon& lexicon,
                                          std::span<const std::int8_t> letters,
                                          std::span<const Hint> hints, bool allow_self,
                                          std::size_t keep) {
  Climber climber(lexicon, letters, hints, allow_self);
  std::vector<ClimbedKey> kept;
  if (!climber.Usable() || letters.empty()) return kept;
  Random random(0x5EEDu + letters.size());
  long best = 0;
  int reached = 0;
  for (int restart = 0; restart < kMaxRestarts && reached < kBestReached; ++restart) {
    climber.Start(random);
    const long score = climber.Climb();
    if (restart == 0 || score > best) {
      best = score;
      reached = 1;
    } else if (score == best) {
      ++reached;
    }
    Keep(kept, climber.CurrentKey(), static_cast<double>(score) / 256.0, keep);
  }
  return kept;
}

}  // namespace cluewright::solver
