#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lexicon.h"
#include "model_mix.h"
#include "trigram_layout.h"
#include "trigram_model.h"

namespace cluewright::trigram_tool {
namespace {

using solver::Lexicon;
using solver::TrigramModel;
constexpr std::uint32_t kNone = TrigramModel::kNoContext;

// The build's word data, aligned as a mapped file is: the mix keys its ids by it.
const Lexicon& BuildLexicon() {
  static const std::vector<std::uint64_t> words = [] {
    std::ifstream in(CLUEWRIGHT_LEXICON_FILE, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::uint64_t> aligned((bytes.size() + 7) / 8);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return aligned;
  }();
  static const std::size_t size = [] {
    std::ifstream in(CLUEWRIGHT_LEXICON_FILE, std::ios::binary | std::ios::ate);
    return static_cast<std::size_t>(in.tellg());
  }();
  static const Lexicon lexicon(
      std::span<const std::byte>(reinterpret_cast<const std::byte*>(words.data()), size));
  return lexicon;
}

// A model laid out to be looked up.
struct Laid {
  Grams grams;
  TrigramData data;
  TrigramModel model;
  explicit Laid(Grams g)
      : grams(std::move(g)),
        data(LayOut(grams, BuildLexicon())),
        model(data.bytes(), BuildLexicon()) {}
};

// Words 0 to 3 and the sentence's end; probabilities as given, back-off weights left unset.
Grams Toy(const double (&single)[5],
          std::vector<std::pair<std::vector<std::uint32_t>, double>> stored) {
  const std::uint32_t n = BuildLexicon().word_count();
  Grams grams;
  grams.unigrams.assign(2 * std::size_t{n} + 3, {TrigramModel::kAbsent, 0, 0});
  const std::uint32_t words[] = {0, 1, 2, 3, n + 1};
  for (int i = 0; i < 5; ++i) grams.unigrams[words[i]].log_prob = StepsOfNats(std::log(single[i]));
  for (const auto& [w, p] : stored) {
    std::vector<Gram>& into = w.size() == 2 ? grams.bigrams : grams.trigrams;
    into.push_back({{w[0], w[1], w.size() == 3 ? w[2] : 0}, StepsOfNats(std::log(p)), 0});
  }
  std::sort(grams.bigrams.begin(), grams.bigrams.end(), ByWords);
  std::sort(grams.trigrams.begin(), grams.trigrams.end(), ByWords);
  return grams;
}

double SumOver(const TrigramModel& model, std::uint32_t h1, std::uint32_t h2) {
  const std::uint32_t n = BuildLexicon().word_count();
  double sum = 0;
  for (std::uint32_t w : {0u, 1u, 2u, 3u, n + 1}) sum += std::exp(model.LogProb(h1, h2, w));
  return sum;
}

// Two parts that store different n-grams, each made whole by a mix of itself alone, then mixed
// half and half: every history still sums to one, stored or backed off, and what either part
// stores gets the parts' probabilities mixed.
TEST(TrigramMix, MixesStoredGramsAndKeepsEveryHistoryWhole) {
  const Laid a_raw(Toy({0.4, 0.3, 0.15, 0.1, 0.05},
                       {{{0, 1}, 0.5}, {{0, 2}, 0.2}, {{1, 0}, 0.6}, {{0, 1, 2}, 0.6}}));
  const Laid b_raw(
      Toy({0.1, 0.2, 0.3, 0.3, 0.1},
          {{{0, 1}, 0.1}, {{1, 3}, 0.5}, {{3, 0}, 0.3}, {{1, 3, 0}, 0.7}, {{0, 1, 3}, 0.2}}));
  const Laid a(Mix({{&a_raw.grams, &a_raw.model, 1.0}}, BuildLexicon()));
  const Laid b(Mix({{&b_raw.grams, &b_raw.model, 1.0}}, BuildLexicon()));
  const Laid mixed(Mix({{&a.grams, &a.model, 0.5}, {&b.grams, &b.model, 0.5}}, BuildLexicon()));

  const std::uint32_t histories[] = {kNone, 0, 1, 2, 3};
  for (std::uint32_t h1 : histories) {
    for (std::uint32_t h2 : histories) {
      if (h2 == kNone && h1 != kNone) continue;
      for (const Laid* model : {&a, &b, &mixed}) {
        EXPECT_NEAR(SumOver(model->model, h1, h2), 1.0, 0.005) << h1 << ' ' << h2;
      }
    }
  }
  const std::uint32_t stored[][3] = {{kNone, 0, 1}, {kNone, 0, 2},    {kNone, 1, 3},
                                     {kNone, 3, 0}, {0, 1, 2},        {1, 3, 0},
                                     {0, 1, 3},     {kNone, kNone, 2}};
  for (const auto& w : stored) {
    const double half = 0.5 * std::exp(a.model.LogProb(w[0], w[1], w[2])) +
                        0.5 * std::exp(b.model.LogProb(w[0], w[1], w[2]));
    EXPECT_NEAR(mixed.model.LogProb(w[0], w[1], w[2]), std::log(half), 0.003)
        << w[0] << ' ' << w[1] << ' ' << w[2];
  }
  EXPECT_EQ(mixed.grams.bigrams.size(), 5u);  // (0 1) is stored by both
  EXPECT_EQ(mixed.grams.trigrams.size(), 3u);
}

}  // namespace
}  // namespace cluewright::trigram_tool
