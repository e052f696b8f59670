#pragma once

#include <cstdint>
#include <vector>

#include "trigram_model.h"

namespace cluewright::trigram_tool {

// One n-gram in the lexicon's word ids (solver/trigram_model.h), first word first; a bigram
// leaves w[2] at 0. Values in the trigram data's steps.
struct Gram {
  std::uint32_t w[3];
  std::int16_t log_prob;
  std::int16_t backoff;
};

bool ByWords(const Gram& a, const Gram& b);

// A back-off trigram model before it is laid out: a unigram per id (its first_bigram unset),
// the bigrams and the trigrams each sorted by their words.
struct Grams {
  std::vector<solver::TrigramModel::Unigram> unigrams;
  std::vector<Gram> bigrams;
  std::vector<Gram> trigrams;
};

// Natural-log values to the data's steps, clamped to what they hold.
std::int16_t StepsOfNats(double nats);

}  // namespace cluewright::trigram_tool
