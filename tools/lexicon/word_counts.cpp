#include "word_counts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <unordered_set>

#include "source_reading.h"
#include "text_rules.h"

namespace cluewright::lexicon_maker {
namespace {

// A word only the trigram model knows gets its probability there times this share of the
// subtitle total, as counts. Not tuned: the trigram model's own odds weigh 0.95 of such a word's
// score (trigram_weight in solver/tuning.h), these counts the rest.
constexpr double kTrigramOnlyShare = 1.0;
// Pieces that the subtitle counts split off contractions ("don" + "t").
constexpr std::array<std::string_view, 7> kFragmentSuffixes = {"t",  "s",  "m", "re",
                                                               "ve", "ll", "d"};
// SCOWL keeps the spellings all English shares apart from the American ones (-ize, -or).
constexpr std::array<std::string_view, 4> kWordStems = {"english-words", "english-upper",
                                                        "american-words", "american-upper"};
constexpr std::array<std::string_view, 2> kNameStems = {"english-proper-names",
                                                        "american-proper-names"};
constexpr std::array<std::string_view, 3> kVariantStems = {"british-words", "variant_1-words",
                                                           "british_variant_1-words"};
constexpr std::array<int, 8> kWordLevels = {10, 20, 35, 40, 50, 55, 60, 70};
constexpr std::array<int, 3> kNameLevels = {35, 40, 50};
constexpr std::array<int, 7> kVariantLevels = {10, 20, 35, 40, 50, 55, 60};
constexpr std::array<int, 10> kAllLevels = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
constexpr int kCommonLevel = 70;
// SCOWL-only words get this share of the median subtitle count of their level.
constexpr double kScowlOnlyShare = 0.2;
constexpr double kVariantShare = 0.05;
constexpr long long kMinSubtitleOutsideScowl = 30;

bool IsShortNonWord(const std::string& w) { return w.size() == 1 && w != "a" && w != "i"; }

class WordCounter {
 public:
  explicit WordCounter(WordSources sources) : s_(std::move(sources)) {}

  OrderedMap<double> Count() {
    for (std::string_view suffix : kFragmentSuffixes) {
      suffix_totals_[std::string(suffix)] =
          s_.subtitle_counts.erase(std::string(suffix)).value_or(0);
    }
    ReadLevels();
    TakeSubtitleWords();
    ShareContractions();
    TakeScowlOnlyWords();
    TakeTrigramOnlyWords();
    return std::move(lexicon_);
  }

 private:
  std::vector<std::string> Scowl(std::string_view stem, int level) const {
    return ReadScowlWords(s_.scowl_folder, stem, level);
  }

  void ReadLevels() {
    for (auto level = kAllLevels.rbegin(); level != kAllLevels.rend(); ++level) {
      std::vector<std::string_view> stems(kWordStems.begin(), kWordStems.end());
      stems.insert(stems.end(), kNameStems.begin(), kNameStems.end());
      stems.push_back("english-contractions");
      for (std::string_view stem : stems) {
        for (const std::string& w : Scowl(stem, *level)) level_of_[w] = *level;
      }
    }
    for (const auto& [w, level] : level_of_) {
      if (level <= kCommonLevel) common_.insert(w);
    }
  }

  // Subtitle words: those SCOWL knows, or frequent enough not to be noise.
  void TakeSubtitleWords() {
    s_.subtitle_counts.ForEach([&](const std::string& w, long long c) {
      if (!IsWord(w) || w.find('\'') != std::string::npos || IsShortNonWord(w)) return;
      if (level_of_.contains(w) || c >= kMinSubtitleOutsideScowl) {
        lexicon_[w] = static_cast<double>(c);
      }
    });
  }

  long long BrownCount(const std::string& w) const {
    const auto it = s_.brown_counts.find(w);
    return it == s_.brown_counts.end() ? 0 : it->second;
  }

  OrderedMap<std::vector<std::string>> ContractionsBySuffix() const {
    std::set<std::string> contractions;
    for (int level : kWordLevels) {
      for (const std::string& w : Scowl("english-contractions", level)) contractions.insert(w);
    }
    OrderedMap<std::vector<std::string>> by_suffix;
    for (const std::string& w : contractions) {
      const std::size_t apostrophe = w.find('\'');
      const std::string_view stem = std::string_view(w).substr(0, apostrophe);
      const std::string suffix = w.substr(apostrophe + 1);
      by_suffix[suffix == "t" && stem.ends_with('n') ? "t" : suffix].push_back(w);
    }
    return by_suffix;
  }

  // Each split-off suffix's count is shared by the Brown counts of the whole forms, and taken
  // from the stem ("don't" splits as "don" + "t").
  void ShareContractions() {
    ContractionsBySuffix().ForEach([&](const std::string& suffix, const auto& forms) {
      const auto total = suffix_totals_.find(suffix);
      if (total == suffix_totals_.end() || total->second == 0) {
        for (const std::string& w : forms) lexicon_[w] = std::max(1.0, BrownCount(w) * 40.0);
        return;
      }
      double norm = 0;
      for (const std::string& w : forms) norm += BrownCount(w) + 0.5;
      for (const std::string& w : forms) {
        const double share = static_cast<double>(total->second) * (BrownCount(w) + 0.5) / norm;
        lexicon_[w] = share;
        const std::string stem = w.substr(0, w.find('\''));
        if (!lexicon_.contains(stem)) continue;
        if (!common_.contains(stem)) {
          lexicon_.erase(stem);
        } else {
          double& count = lexicon_[stem];
          count = std::max(count * 0.02, count - share);
        }
      }
    });
  }

  std::map<int, double> LevelMedians() const {
    std::map<int, std::vector<double>> known;
    for (const auto& [w, level] : level_of_) {
      if (const double* count = lexicon_.find(w)) known[level].push_back(*count);
    }
    std::map<int, double> medians;
    for (int level : kAllLevels) {
      std::vector<double>& counts = known[level];
      std::sort(counts.begin(), counts.end());
      medians[level] = counts.empty() ? 1.0 : counts[counts.size() / 2];
    }
    return medians;
  }

  // SCOWL's words the subtitles lack: a share of the median count of their level.
  void TakeScowlOnlyWords() {
    std::map<int, double> medians = LevelMedians();
    auto take = [&](auto stems, auto levels, double share, bool contractions_too) {
      for (int level : levels) {
        for (std::string_view stem : stems) {
          for (const std::string& w : Scowl(stem, level)) {
            if (lexicon_.contains(w) || (!contractions_too && w.find('\'') != std::string::npos)) {
              continue;
            }
            lexicon_[w] = std::max(1.0, medians[level] * share);
          }
        }
      }
    };
    take(kWordStems, kWordLevels, kScowlOnlyShare, false);
    take(kNameStems, kNameLevels, kScowlOnlyShare, true);
    take(kVariantStems, kVariantLevels, kVariantShare, true);
  }

  // Words of the trigram model the lists lack; a possessive of a known word is left to the
  // solver's ending, which the trigram data keys to the word before it.
  void TakeTrigramOnlyWords() {
    long long subtitle_total = 0;
    s_.subtitle_counts.ForEach([&](const std::string&, long long c) { subtitle_total += c; });
    for (const auto& [w, log_prob] : s_.trigram_words) {
      if (!IsWord(w) || lexicon_.contains(w) || IsShortNonWord(w)) continue;
      if (w.ends_with("'s") && lexicon_.contains(w.substr(0, w.size() - 2))) continue;
      lexicon_[w] = std::max(
          1.0, std::exp(log_prob) * static_cast<double>(subtitle_total) * kTrigramOnlyShare);
    }
  }

  WordSources s_;
  std::unordered_map<std::string, long long> suffix_totals_;
  std::unordered_map<std::string, int> level_of_;
  std::unordered_set<std::string> common_;
  OrderedMap<double> lexicon_;
};

}  // namespace

OrderedMap<double> CountWords(WordSources sources) {
  return WordCounter(std::move(sources)).Count();
}

}  // namespace cluewright::lexicon_maker
