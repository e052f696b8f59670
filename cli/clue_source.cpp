/*
 * Turns the clue argument, standard input, a saved puzzle or a picture into a clue for the solving
 * modes. TakeClue picks among the first three; typed or piped bytes go through DecodeClue and a
 * save through SavedClue, and both end in CheckLettersAndHints. A clue it returns is therefore
 * within the size limit, has letters and fits the hints. Refusals leave as Stop with the exit
 * status. ReadPictureClue returns plain text that has yet to pass those checks.
 */
#include "clue_source.h"

#include <algorithm>
#include <istream>

#include "cli.h"
#include "letters.h"
#include "messages.h"
#include "picture_reader.h"
#include "puzzle_file.h"

namespace cluewright::cli {
namespace {

// Read no further than one byte past the limit, so memory stays bounded whatever is piped in.
std::string ReadStandardInput(std::istream& in) {
  // The one extra byte is what tells input of exactly the limit from input that goes on past it.
  std::string input(kMaxClueBytes + 1, '\0');
  in.read(input.data(), static_cast<std::streamsize>(input.size()));
  // Input shorter than the buffer puts the stream in a failed state, which is normal here; gcount
  // gives the bytes that did arrive.
  input.resize(static_cast<std::size_t>(in.gcount()));
  // Checked before line ends are stripped, so they count towards the limit.
  if (input.size() > kMaxClueBytes) throw Stop{kBadUsage, ClueTooLong()};
  while (!input.empty() && (input.back() == '\n' || input.back() == '\r')) input.pop_back();
  return input;
}

std::string CheckLettersAndHints(std::u16string_view clue, const solver::Options& options) {
  if (ClueLetters(clue) == 0) return "the clue has no letters";
  return solver::CheckHints(clue, options);
}

Clue SavedClue(const std::string& file, const solver::Options& options,
               const textfile::SaveTarget& window_save) {
  const textfile::SaveTarget target = SaveTargetFor(file, window_save);
  Clue clue{LoadSavedPuzzle(target), 0, target.path + ": ", {}};
  // The saved clue is held as UTF-16, so its length in bytes is known only after encoding it.
  clue.bytes = solver::EncodeUtf8(clue.puzzle.clue).size();
  // As long as the command line allows, counted the same way.
  if (clue.bytes > kMaxClueBytes) throw Stop{kBadUsage, clue.source + ClueTooLong()};
  if (std::string error = CheckLettersAndHints(clue.puzzle.clue, options); !error.empty()) {
    throw Stop{kBadUsage, clue.source + error};
  }
  clue.saved_guesses = GuessesOf(clue.puzzle);
  return clue;
}

}  // namespace

std::string DecodeClue(std::string_view bytes, const solver::Options& options,
                       std::u16string& clue) {
  if (bytes.size() > kMaxClueBytes) return ClueTooLong();
  // The offset counts from zero and the message from one: a fault in the very first byte is
  // reported as byte 1.
  if (const auto bad = solver::DecodeUtf8(bytes, clue)) {
    return "invalid UTF-8 at byte " + std::to_string(*bad + 1) + " of the clue";
  }
  return CheckLettersAndHints(clue, options);
}

// Divides the answer budget by the clue's length: a clue of 1 MiB gets 16 answers at most, so a
// top of 100 becomes 16, while one of 200 bytes keeps its 100. The inner max avoids dividing by
// zero, the outer one keeps at least one answer. A negative top would turn huge in the cast and
// yield the full bound.
int BoundedTop(int top, std::size_t clue_bytes) {
  const std::size_t most =
      std::max<std::size_t>(1, kMaxAnswerBytes / std::max<std::size_t>(clue_bytes, 1));
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(top), most));
}

Clue TakeClue(const Arguments& args, std::istream& in, const textfile::SaveTarget& window_save) {
  if (args.from_save) return SavedClue(*args.from_save, args.options, window_save);
  const std::string bytes = args.has_clue ? args.clue : ReadStandardInput(in);
  Clue clue;
  if (std::string error = DecodeClue(bytes, args.options, clue.puzzle.clue); !error.empty()) {
    throw Stop{kBadUsage, error};
  }
  clue.bytes = bytes.size();
  return clue;
}

PictureClue ReadPictureClue(const std::string& file, const picture::PictureReader* reader,
                            solver::LexiconOnDemand& words, std::ostream& err) {
  // Works on a copy, so setting is_word leaves the caller's reader as it was.
  picture::PictureReader with_words = reader ? *reader : picture::DefaultPictureReader();
  with_words.is_word = solver::DictionaryWords(words);
  const auto result = picture::ReadPicture(with_words, file);
  if (result.status != picture::ReadStatus::kRead) {
    throw Stop{result.status == picture::ReadStatus::kNoText ? kNoAnswer : kUnreadable,
               result.message};
  }
  const auto& reading = result.reading;
  if (reading.dropped > 0) {
    const bool one = reading.dropped == 1;
    err << kName << ": " << file << ": " << reading.dropped << (one ? " line" : " lines")
        << " at the end of the picture " << (one ? "was" : "were") << " not read (at most "
        << picture::kMaxPageLines << ")\n";
  }
  const auto& hint = reading.hint;
  return {reading.clue, hint ? std::string{hint->cipher, '=', hint->plain} : std::string(),
          reading};
}

}  // namespace cluewright::cli
