#include "unbroken_climb.h"

#include <algorithm>
#include <array>

namespace cluewright::solver {
namespace {

// Climbs from fresh keys until the best key has been reached this often, or the restarts run out.
constexpr int kBestReached = 3;
constexpr int kMaxRestarts = 60;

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
      : lexicon_(lexicon), letters_(letters.begin(), letters.end()), allow_self_(allow_self) {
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
  }

  bool Usable() const { return free_cipher_.size() <= free_plain_.size(); }

  // A random key over the free letters: the free plain letters shuffled, the first ones given
  // to the free cipher letters in order, the rest kept spare.
  void Start(Random& random) {
    plain_ = free_plain_;
    for (std::size_t i = plain_.size(); i > 1; --i) {
      std::swap(plain_[i - 1], plain_[random.Below(static_cast<std::uint32_t>(i))]);
    }
    for (bool clash = !allow_self_; clash;) {
      clash = false;
      for (std::size_t i = 0; i < free_cipher_.size(); ++i) {
        if (plain_[i] != free_cipher_[i]) continue;
        std::swap(plain_[i], plain_[random.Below(static_cast<std::uint32_t>(plain_.size()))]);
        clash = true;
      }
    }
  }

  // Swaps of two plain letters (given or spare) while any raises the score; the final score.
  long Climb() {
    long best = Score();
    for (bool better = true; better;) {
      better = false;
      for (std::size_t i = 0; i < free_cipher_.size(); ++i) {
        for (std::size_t j = i + 1; j < plain_.size(); ++j) {
          std::swap(plain_[i], plain_[j]);
          const long score = Allowed(i, j) ? Score() : kNever;
          if (score > best) {
            best = score;
            better = true;
          } else {
            std::swap(plain_[i], plain_[j]);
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
  static constexpr long kNever = -(1L << 40);

  bool Allowed(std::size_t i, std::size_t j) const {
    if (allow_self_) return true;
    if (plain_[i] == free_cipher_[i]) return false;
    return j >= free_cipher_.size() || plain_[j] != free_cipher_[j];
  }

  // In 1/256 nats, every letter after the third.
  long Score() {
    const Key key = CurrentKey();
    long total = 0;
    int context = 0;
    for (std::size_t i = 0; i < letters_.size(); ++i) {
      const int plain = key[letters_[i]];
      if (i >= 3) total += lexicon_.RunningSteps(context, plain);
      context = (context * kLetters + plain) % (kLetters * kLetters * kLetters);
    }
    return total;
  }

  const Lexicon& lexicon_;
  std::vector<std::int8_t> letters_;
  bool allow_self_;
  Key fixed_;
  std::vector<int> free_cipher_;
  std::vector<int> free_plain_;
  std::vector<int> plain_;  // of each free cipher letter in order, then the spare ones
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
