#pragma once

#include <cstdint>
#include <vector>

#include "source_reading.h"

namespace cluewright::lexicon_maker {

// The letter model of running text read without word breaks (solver/lexicon_layout.h's
// kRunningSize), int16 in 1/256 nats: the Brown corpus's words in order, letters only, each
// context's estimate mixed with the next shorter one's (Witten-Bell), down to single letters.
std::vector<std::int16_t> MakeRunningLetterModel(const std::vector<TaggedSentence>& sentences);

}  // namespace cluewright::lexicon_maker
