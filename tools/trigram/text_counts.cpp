/*
 * Gathers counts of single ids, pairs and triples from text and turns them into log probabilities.
 * AddTaggedText and AddGlosses rewrite their formats as plain text for AddText, which finds the
 * words and sentence ends; Word maps a word to its id, and Count moves the history h1_, h2_ along.
 * Counts add up over calls, so Model reflects the text added before it.
 */
#include "text_counts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cluewright::trigram_tool {
namespace {

using solver::Lexicon;
using solver::TrigramModel;
constexpr std::uint32_t kNone = TrigramModel::kNoContext;
// Ids must stay below 2^21 = 2097152 or they would run into their neighbour's bits; three of them
// fill 63 of a key's 64 bits. The first word sits highest, so sorted keys are sorted by words.
constexpr int kIdBits = 21;

std::uint64_t Key(std::uint32_t a, std::uint32_t b) { return std::uint64_t{a} << kIdBits | b; }
std::uint64_t Key(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return (std::uint64_t{a} << kIdBits | b) << kIdBits | c;
}
// Fields count from the last word: 0 is the last of a pair or triple, 2 the first of a triple.
std::uint32_t Part(std::uint64_t key, int from_right) {
  return static_cast<std::uint32_t>(key >> (from_right * kIdBits)) & ((1u << kIdBits) - 1);
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Pairs (or triples) sorted, with their counts, and each history's total.
template <typename Map>
std::vector<std::pair<std::uint64_t, std::uint32_t>> Sorted(const Map& map) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> out(map.begin(), map.end());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TextCounts::TextCounts(const Lexicon& lexicon)
    : lexicon_(lexicon),
      ids_(2 * lexicon.word_count() + 3),
      singles_(ids_, 0),
      h1_(kNone),
      h2_(kNone) {}

void TextCounts::Count(std::uint32_t id) {
  ++singles_[id];
  if (h2_ != kNone) ++pairs_[Key(h2_, id)];
  if (h1_ != kNone && h2_ != kNone) ++triples_[Key(h1_, h2_, id)];
  // The history moves on only after the counting: with 4 and 7 before it, id 9 adds the pair 7 9
  // and the triple 4 7 9, then leaves 7 and 9.
  h1_ = h2_, h2_ = id;
}

void TextCounts::Word(std::string_view word) {
  while (!word.empty() && word.front() == '\'') word.remove_prefix(1);
  while (!word.empty() && word.back() == '\'') word.remove_suffix(1);
  if (word.empty()) return;
  if (!in_sentence_) {
    // The start mark enters the history uncounted, so it takes no share of the single words.
    h1_ = kNone, h2_ = lexicon_.word_count();  // the sentence's start
    in_sentence_ = true;
  }
  std::uint32_t id = lexicon_.Find(word);
  if (id == Lexicon::kNoWord && word.ends_with("'s")) {
    const std::uint32_t stem = lexicon_.Find(word.substr(0, word.size() - 2));
    // A possessive the lexicon lists itself keeps that id. Otherwise, with 1000 words, the stem 5
    // gives 1007.
    if (stem != Lexicon::kNoWord) id = lexicon_.word_count() + 2 + stem;
  }
  if (id == Lexicon::kNoWord) {
    // in_sentence_ stays set, so the next word is not taken for a sentence's first.
    h1_ = kNone, h2_ = kNone;
    return;
  }
  Count(id);
}

void TextCounts::EndSentence() {
  // Repeated marks, as in "...", count one end only.
  if (in_sentence_) Count(lexicon_.word_count() + 1);
  in_sentence_ = false;
}

void TextCounts::AddText(std::string_view text) {
  std::string word;
  int newlines = 0;
  for (const char c : text) {
    if (IsLetter(c) || (c == '\'' && !word.empty())) {
      word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      newlines = 0;
      continue;
    }
    Word(word);
    word.clear();
    if (c == '\n' && ++newlines == 2) EndSentence();
    if (c == '.' || c == '!' || c == '?') EndSentence();
    // Spaces and '\r' keep the tally, so a blank line that holds them still ends the sentence.
    if (c != '\n' && c != ' ' && c != '\r') newlines = 0;
  }
  Word(word);
  EndSentence();
}

void TextCounts::AddTaggedText(std::string_view text) {
  std::string plain;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
    const std::string_view token = text.substr(start, end - start);
    // The last slash divides the token, so a word may hold slashes of its own.
    const std::size_t slash = token.rfind('/');
    if (slash != std::string_view::npos && token.substr(slash + 1) == ".") {
      plain += ".\n";
    } else if (slash != std::string_view::npos) {
      plain.append(token.substr(0, slash)).push_back(' ');
    }
    at = end;
  }
  AddText(plain);
}

void TextCounts::AddGlosses(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    const std::size_t bar = line.find(" | ");
    // WordNet's data files open with licence lines indented by two spaces, which are passed over
    // here.
    if (!line.starts_with("  ") && bar != std::string_view::npos) {
      std::string gloss(line.substr(bar + 3));
      // As a full stop, the ';' keeps pairs from forming across two parts of a gloss.
      std::replace(gloss.begin(), gloss.end(), ';', '.');
      AddText(gloss);
    }
    at = end + 1;
  }
}

Grams TextCounts::Model(std::uint32_t least, double discount) const {
  Grams grams;
  grams.unigrams.assign(ids_, {TrigramModel::kAbsent, 0, 0});
  std::uint64_t total = 0;
  for (std::uint64_t c : singles_) total += c;
  std::vector<double> single(ids_, 0);
  for (std::uint32_t w = 0; w < ids_; ++w) {
    // An unseen id stays kAbsent, and the logarithm of 0 is avoided.
    if (singles_[w] == 0) continue;
    single[w] = static_cast<double>(singles_[w]) / static_cast<double>(total);
    grams.unigrams[w].log_prob = StepsOfNats(std::log(single[w]));
  }
  // Each history's total over every pair or triple seen, stored or not.
  std::unordered_map<std::uint32_t, std::uint64_t> pair_history;
  for (const auto& [key, count] : pairs_) pair_history[Part(key, 1)] += count;
  std::unordered_map<std::uint64_t, std::uint64_t> triple_history;
  for (const auto& [key, count] : triples_) triple_history[key >> kIdBits] += count;

  for (const auto& [key, count] : Sorted(pairs_)) {
    if (count < least) continue;
    // With a discount of 0.5, a pair seen 3 times among 10 with its first word gets 2.5 / 10 =
    // 0.25. The discount must be below every stored count, or the logarithm has no finite value.
    const double p = (count - discount) / static_cast<double>(pair_history[Part(key, 1)]);
    grams.bigrams.push_back({{Part(key, 1), Part(key, 0), 0}, StepsOfNats(std::log(p)), 0});
  }
  for (const auto& [key, count] : Sorted(triples_)) {
    if (count < least) continue;
    const double p = (count - discount) / static_cast<double>(triple_history[key >> kIdBits]);
    grams.trigrams.push_back(
        {{Part(key, 2), Part(key, 1), Part(key, 0)}, StepsOfNats(std::log(p)), 0});
  }
  return grams;
}

}  // namespace cluewright::trigram_tool
