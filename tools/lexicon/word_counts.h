#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ordered_map.h"

namespace cluewright::lexicon_maker {

struct WordSources {
  OrderedMap<long long> subtitle_counts;
  std::filesystem::path scowl_folder;
  std::unordered_map<std::string, long long> brown_counts;
  std::vector<std::pair<std::string, double>> trigram_words;  // word, natural log probability
};

// Every word of the dictionary with its count in running text, in the order the counts were
// settled (the order the total is summed in): the subtitle counts where SCOWL knows the word,
// contractions shared out of their split-off pieces, SCOWL's other words and names at a share of
// their level's median, and the trigram model's other words at its own odds.
OrderedMap<double> CountWords(WordSources sources);

}  // namespace cluewright::lexicon_maker
