// Makes trigram.bin (solver/trigram_model.h), keyed by the word ids of a lexicon.bin, from one or
// more trigram models in the sphinx "trie" binary format and, if given, the word-pair and
// word-triple counts of connected text. The models are mixed as probabilities (model_mix.h) in
// equal shares, the text's counts with the share --text-share.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "grams.h"
#include "lexicon.h"
#include "model_mix.h"
#include "text_counts.h"
#include "trie_model.h"
#include "trigram_layout.h"
#include "trigram_model.h"

namespace {

using cluewright::solver::Lexicon;
using cluewright::solver::TrigramHeader;
using cluewright::solver::TrigramModel;
using namespace cluewright::trigram_tool;

// Pairs and triples seen fewer times than this are left to the back-off; each stored one is
// discounted by kTextDiscount counts.
constexpr std::uint32_t kTextLeast = 2;
constexpr double kTextDiscount = 0.75;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint64_t> ReadAligned(const char* path, std::size_t& size) {
  const std::string bytes = ReadAll(path);
  std::vector<std::uint64_t> aligned((bytes.size() + 7) / 8);
  std::memcpy(aligned.data(), bytes.data(), bytes.size());
  size = bytes.size();
  return aligned;
}

// The files of a folder whose names match, in name order so the data is made alike each time.
std::vector<std::filesystem::path> FilesIn(const std::string& folder, const std::regex& names) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), names)) {
      files.push_back(entry.path());
    }
  }
  if (files.empty()) throw std::runtime_error(folder + ": no text in it");
  std::sort(files.begin(), files.end());
  return files;
}

struct Arguments {
  std::vector<const char*> models;
  std::vector<std::pair<std::string, std::string>> texts;  // option, path
  double text_share = 0;
  const char* lexicon = nullptr;
  const char* out = nullptr;
};

Arguments Parse(int argc, char** argv) {
  Arguments args;
  std::vector<const char*> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--text" || arg == "--tagged" || arg == "--glosses") && i + 1 < argc) {
      args.texts.emplace_back(arg, argv[++i]);
    } else if (arg == "--text-share" && i + 1 < argc) {
      args.text_share = std::strtod(argv[++i], nullptr);
    } else {
      positional.push_back(argv[i]);
    }
  }
  if (positional.size() < 3 || !(args.text_share >= 0 && args.text_share < 1) ||
      (args.text_share > 0) != !args.texts.empty()) {
    throw std::invalid_argument("usage");
  }
  args.models.assign(positional.begin(), positional.end() - 2);
  args.lexicon = positional[positional.size() - 2];
  args.out = positional.back();
  return args;
}

Grams TextModel(const Arguments& args, const Lexicon& lexicon) {
  TextCounts counts(lexicon);
  for (const auto& [option, path] : args.texts) {
    if (option == "--text" && std::filesystem::is_directory(path)) {
      for (const auto& file : FilesIn(path, std::regex(".*\\.txt"))) counts.AddText(ReadAll(file));
    } else if (option == "--text") {
      counts.AddText(ReadAll(path));
    } else if (option == "--tagged") {
      // Brown's files are named by genre and number (ca01); the folder holds notes besides.
      for (const auto& file : FilesIn(path, std::regex("[a-z]{2}[0-9]{2}"))) {
        counts.AddTaggedText(ReadAll(file));
      }
    } else {
      counts.AddGlosses(ReadAll(path));
    }
  }
  return counts.Model(kTextLeast, kTextDiscount);
}

// Each source laid out to be looked up, and its share.
struct Parts {
  std::vector<Grams> sources;
  std::vector<TrigramData> laid_out;
  std::vector<std::unique_ptr<TrigramModel>> models;
  std::vector<MixPart> Of(const std::vector<double>& shares) const {
    std::vector<MixPart> parts;
    for (std::size_t i = 0; i < sources.size(); ++i) {
      parts.push_back({&sources[i], models[i].get(), shares[i]});
    }
    return parts;
  }
  void Add(Grams grams, const Lexicon& lexicon) {
    sources.push_back(std::move(grams));
    laid_out.push_back(LayOut(sources.back(), lexicon));
    models.push_back(std::make_unique<TrigramModel>(laid_out.back().bytes(), lexicon));
  }
};

Grams MixedModels(const Arguments& args, const Lexicon& lexicon) {
  Parts parts;
  for (const char* path : args.models) parts.Add(ReadTrieModel(path, lexicon), lexicon);
  if (args.texts.empty() && args.models.size() == 1) return std::move(parts.sources.front());
  std::vector<double> shares(args.models.size(),
                             (1 - args.text_share) / static_cast<double>(args.models.size()));
  if (!args.texts.empty()) {
    // The counts' model gets its back-off weights from a mix of itself alone.
    Parts text;
    text.Add(TextModel(args, lexicon), lexicon);
    parts.Add(Mix(text.Of({1.0}), lexicon), lexicon);
    shares.push_back(args.text_share);
  }
  return Mix(parts.Of(shares), lexicon);
}

void WriteWhole(const TrigramData& data, const std::string& path) {
  const std::string partial = path + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.words.data()),
              static_cast<std::streamsize>(data.size));
    if (!out.flush()) throw std::runtime_error(partial + ": cannot write");
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    throw std::runtime_error(path + ": cannot write");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  try {
    args = Parse(argc, argv);
  } catch (const std::invalid_argument&) {
    std::fprintf(stderr,
                 "usage: %s [--text FILE|FOLDER | --tagged FOLDER | --glosses FILE]... "
                 "[--text-share SHARE] MODEL.lm.bin... LEXICON.bin OUT.bin\n",
                 argv[0]);
    return 2;
  }
  try {
    std::size_t lexicon_size = 0;
    const std::vector<std::uint64_t> lexicon_words = ReadAligned(args.lexicon, lexicon_size);
    const Lexicon lexicon(std::span<const std::byte>(
        reinterpret_cast<const std::byte*>(lexicon_words.data()), lexicon_size));
    const Grams grams = MixedModels(args, lexicon);
    const TrigramData data = LayOut(grams, lexicon);
    WriteWhole(data, args.out);
    TrigramHeader header;
    std::memcpy(&header, data.words.data(), sizeof(header));
    const auto known =
        std::count_if(grams.unigrams.begin(), grams.unigrams.begin() + lexicon.word_count(),
                      [](const auto& u) { return u.log_prob != TrigramModel::kAbsent; });
    std::printf("%s: %u words known of %u, %u bigrams, %u trigrams\n", args.out,
                static_cast<unsigned>(known), lexicon.word_count(), header.bigram_count,
                header.trigram_count);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
