/*
 * Mixes back-off models by probability, from the shortest history up. MixLower settles single
 * words and pairs, and their layout gives a model to look up in; Mix then works out the triples
 * and sets each pair's back-off weight against that lower model. Both walk the n-grams as runs
 * that share a history, so they depend on the sorted order UnionOf gives.
 */
#include "model_mix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "trigram_layout.h"

namespace cluewright::trigram_tool {
namespace {

using solver::TrigramModel;
constexpr std::uint32_t kNone = TrigramModel::kNoContext;

double MixedProb(const std::vector<MixPart>& parts, std::uint32_t w1, std::uint32_t w2,
                 std::uint32_t w3) {
  double p = 0;
  for (const MixPart& part : parts) {
    // A part that does not know the word adds nothing: of two equal parts, one lacking w3 and one
    // giving it 0.02, the mix is 0.01.
    if (part.model->Knows(w3)) p += part.share * std::exp(part.model->LogProb(w1, w2, w3));
  }
  return p;
}

// Every n-gram some part stores, bigrams or trigrams, with no value yet.
std::vector<Gram> UnionOf(const std::vector<MixPart>& parts, std::vector<Gram> Grams::*which) {
  std::vector<Gram> all;
  for (const MixPart& part : parts) {
    for (const Gram& g : (*part.grams).*which) all.push_back({{g.w[0], g.w[1], g.w[2]}, 0, 0});
  }
  std::sort(all.begin(), all.end(), ByWords);
  auto same = [](const Gram& a, const Gram& b) { return !ByWords(a, b) && !ByWords(b, a); };
  // unique drops only neighbours, so the sort must come first. Which twin survives makes no
  // difference, as their values are all 0.
  all.erase(std::unique(all.begin(), all.end(), same), all.end());
  return all;
}

// The back-off weight that leaves a history the mass its stored n-grams do not take, spread as
// the shorter history spreads it over the rest.
std::int16_t Backoff(double stored, double stored_by_shorter) {
  constexpr double kLeast = 1e-6;
  // A history whose stored words take 0.6, where the shorter history gives those same words 0.2,
  // gets the weight 0.4 / 0.8 = 0.5. The floor keeps the division and the logarithm finite when a
  // sum reaches 1 or rounds past it.
  return StepsOfNats(
      std::log(std::max(1 - stored, kLeast) / std::max(1 - stored_by_shorter, kLeast)));
}

// Unigrams and bigrams, the unigrams' back-off weights set; `single` gets each word's mixed
// probability.
Grams MixLower(const std::vector<MixPart>& parts, std::size_t ids, std::vector<double>& single) {
  Grams mixed;
  mixed.unigrams.assign(ids, {TrigramModel::kAbsent, 0, 0});
  single.assign(ids, 0);
  for (std::uint32_t w = 0; w < ids; ++w) {
    single[w] = MixedProb(parts, kNone, kNone, w);
    if (single[w] > 0) mixed.unigrams[w].log_prob = StepsOfNats(std::log(single[w]));
  }
  mixed.bigrams = UnionOf(parts, &Grams::bigrams);
  for (std::size_t b = 0; b < mixed.bigrams.size();) {
    const std::uint32_t w1 = mixed.bigrams[b].w[0];
    double stored = 0, stored_by_shorter = 0;
    for (; b < mixed.bigrams.size() && mixed.bigrams[b].w[0] == w1; ++b) {
      const std::uint32_t w2 = mixed.bigrams[b].w[1];
      const double p = MixedProb(parts, kNone, w1, w2);
      mixed.bigrams[b].log_prob = StepsOfNats(std::log(p));
      stored += p;
      stored_by_shorter += single[w2];
    }
    mixed.unigrams[w1].backoff = Backoff(stored, stored_by_shorter);
  }
  return mixed;
}

}  // namespace

Grams Mix(const std::vector<MixPart>& parts, const solver::Lexicon& lexicon) {
  std::vector<double> single;
  Grams mixed = MixLower(parts, 2 * std::size_t{lexicon.word_count()} + 3, single);
  // The pairs' own weights are still unset here. That is enough for lookups with one word of
  // history, which back off by the unigrams' weights.
  const TrigramData lower_data = LayOut(mixed, lexicon);
  const TrigramModel lower(lower_data.bytes(), lexicon);

  mixed.trigrams = UnionOf(parts, &Grams::trigrams);
  // The triples come sorted by their first two words, so each search can go on from the last pair
  // found.
  auto bigram = mixed.bigrams.begin();
  for (std::size_t t = 0; t < mixed.trigrams.size();) {
    const std::uint32_t w1 = mixed.trigrams[t].w[0], w2 = mixed.trigrams[t].w[1];
    double stored = 0, stored_by_shorter = 0;
    for (;
         t < mixed.trigrams.size() && mixed.trigrams[t].w[0] == w1 && mixed.trigrams[t].w[1] == w2;
         ++t) {
      const std::uint32_t w3 = mixed.trigrams[t].w[2];
      const double p = MixedProb(parts, w1, w2, w3);
      mixed.trigrams[t].log_prob = StepsOfNats(std::log(p));
      stored += p;
      // The lower model backs off by itself where the pair w2 w3 is not stored.
      stored_by_shorter += std::exp(lower.LogProb(kNone, w2, w3));
    }
    // Each part stores a trigram's first two words as a bigram, so the union holds them.
    bigram = std::lower_bound(bigram, mixed.bigrams.end(), Gram{{w1, w2, 0}, 0, 0}, ByWords);
    if (bigram == mixed.bigrams.end() || bigram->w[0] != w1 || bigram->w[1] != w2) {
      throw std::runtime_error("model file: a trigram's first two words are no bigram");
    }
    bigram->backoff = Backoff(stored, stored_by_shorter);
  }
  return mixed;
}

}  // namespace cluewright::trigram_tool
