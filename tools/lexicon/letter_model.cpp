#include "letter_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "lexicon_layout.h"

namespace cluewright::lexicon_maker {
namespace {

using solver::lexicon_layout::kAlphabet;
using solver::lexicon_layout::kNgramOrder;
using solver::lexicon_layout::kNgramSize;

// The letter model's weight (in log counts, as its words weigh) that each distinct letter seen
// after a context gives the shorter context's estimate. Tune set, bench/solver_bench solved_* and
// top5_* lines against add-half smoothing of the longest context alone: solved_20-29 0.680 to
// 0.692, solved_100-160 0.968 to 0.972, top5_20-29 0.828 to 0.832, top5_30-49 0.948 to 0.952;
// flat from 9 to 10.4, 7.5 and 12 each lost a quip.
constexpr double kLetterNewWeight = 10.0;

using Estimate = std::array<double, kAlphabet>;

// What followed each context of one length: weights by letter and the letters in the order
// first seen, the order their weights are summed in.
struct Followers {
  std::vector<double> weight;
  std::vector<std::vector<int>> seen;
  explicit Followers(std::size_t contexts) : weight(contexts * kAlphabet), seen(contexts) {}
  void Add(std::size_t context, int letter, double w) {
    double& slot = weight[context * kAlphabet + letter];
    if (std::find(seen[context].begin(), seen[context].end(), letter) == seen[context].end()) {
      seen[context].push_back(letter);
    }
    slot += w;
  }
};

class LetterModel {
 public:
  LetterModel() {
    std::size_t contexts = 1;
    for (int length = 0; length < kNgramOrder; ++length, contexts *= kAlphabet) {
      followers_.emplace_back(contexts);
      estimates_.emplace_back(contexts);
    }
  }

  void AddWord(const std::string& word, double count) {
    std::vector<int> seq(kNgramOrder - 1, 0);
    for (char c : word) {
      if (c != '\'') seq.push_back(c - 'a' + 1);
    }
    seq.push_back(0);
    const double weight = std::log(1.0 + count);
    for (std::size_t i = kNgramOrder - 1; i < seq.size(); ++i) {
      for (int length = 0; length < kNgramOrder; ++length) {
        std::size_t context = 0;
        for (std::size_t j = i - length; j < i; ++j) context = context * kAlphabet + seq[j];
        followers_[length].Add(context, seq[i], weight);
      }
    }
  }

  // P(letter | the last `length` letters, as the number `context` in base 27).
  const Estimate& Probs(int length, std::size_t context) {
    std::optional<Estimate>& memo = estimates_[length][context];
    if (memo) return *memo;
    Estimate lower;
    if (length == 0) {
      lower.fill(1.0 / kAlphabet);
    } else {
      std::size_t shorter_size = 1;
      for (int i = 1; i < length; ++i) shorter_size *= kAlphabet;
      lower = Probs(length - 1, context % shorter_size);
    }
    const Followers& after = followers_[length];
    const std::vector<int>& seen = after.seen[context];
    if (seen.empty()) return *(memo = lower);
    const double fresh = kLetterNewWeight * static_cast<double>(seen.size());
    double total = 0;
    for (int letter : seen) total += after.weight[context * kAlphabet + letter];
    total += fresh;
    Estimate mixed;
    for (int letter = 0; letter < kAlphabet; ++letter) {
      mixed[letter] = (after.weight[context * kAlphabet + letter] + fresh * lower[letter]) / total;
    }
    return *(memo = mixed);
  }

 private:
  std::vector<Followers> followers_;  // by context length
  std::vector<std::vector<std::optional<Estimate>>> estimates_;
};

}  // namespace

std::vector<std::int16_t> MakeLetterModel(const std::vector<std::string>& words,
                                          const OrderedMap<double>& counts) {
  LetterModel model;
  for (const std::string& w : words) model.AddWord(w, *counts.find(w));
  std::vector<std::int16_t> table(kNgramSize);
  const std::size_t contexts = kNgramSize / kAlphabet;
  for (std::size_t context = 0; context < contexts; ++context) {
    const Estimate& probs = model.Probs(kNgramOrder - 1, context);
    for (int letter = 0; letter < kAlphabet; ++letter) {
      // Rounded half to even, as the data was first made.
      const double steps = std::nearbyint(std::log(probs[letter]) * 256);
      table[context * kAlphabet + letter] = static_cast<std::int16_t>(std::max(-32768.0, steps));
    }
  }
  return table;
}

}  // namespace cluewright::lexicon_maker
