#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "clue_reading.h"
#include "clue_source.h"
#include "guesses.h"
#include "letters.h"
#include "look_alikes.h"
#include "messages.h"
#include "modes.h"
#include "to_save.h"

namespace cluewright::cli {
namespace {

std::string KeyText(std::u16string_view clue, const solver::Key& key) {
  std::string text;
  const std::uint32_t letters = ClueLetters(clue);
  for (int i = 0; i < 26; ++i) {
    if (!(letters >> i & 1)) continue;
    if (!text.empty()) text += ' ';
    text += static_cast<char>('A' + i);
    text += '=';
    text += key[i] < 0 ? '_' : static_cast<char>('A' + key[i]);
  }
  return text;
}

std::string ScoreText(double score) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(2) << score;
  return s.str();
}

// A clue read off a picture is certain only when its reading is sure as well (no doubtful
// letter, every answer word a common one) and no look-alike letter read for another would give
// an answer as sure.
bool Certain(const Arguments& args, const solver::Options& options, const solver::Result& result,
             Context& context) {
  if (!result.certain || !args.from_picture) return result.certain;
  const std::string answer = solver::EncodeUtf8(result.answers[0].text);
  if (!picture::SureOfReading(*args.from_picture, answer,
                              solver::CommonWords(context.solver.words()))) {
    return false;
  }
  return picture::NoLookAlikeRival(args.from_picture->clue, answer, [&](const std::string& clue) {
    std::u16string text;
    if (solver::DecodeUtf8(clue, text)) return std::string();
    const solver::Result other = context.solver.Solve(text, options);
    return other.certain && !other.answers.empty() &&
                   other.answers[0].score > result.answers[0].score
               ? solver::EncodeUtf8(other.answers[0].text)
               : std::string();
  });
}

// With --show-words, an answer's words apart follow it; an answer of a clue with its word breaks
// shows them already.
void PrintAnswer(const solver::Answer& answer, bool show_words, std::ostream& out) {
  out << solver::EncodeUtf8(answer.text) << '\n';
  if (show_words) {
    out << solver::EncodeUtf8(answer.words.empty() ? answer.text : answer.words) << '\n';
  }
}

void PrintAnswers(std::u16string_view clue, const solver::Result& result, bool ranked,
                  bool show_words, bool certain, std::ostream& out) {
  if (ranked) {
    for (std::size_t i = 0; i < result.answers.size(); ++i) {
      out << i + 1 << '\t' << ScoreText(result.answers[i].score) << '\t';
      PrintAnswer(result.answers[i], show_words, out);
    }
  } else {
    PrintAnswer(result.answers[0], show_words, out);
  }
  out << KeyText(clue, result.answers[0].key) << '\n' << (certain ? "certain" : "unsure") << '\n';
}

}  // namespace

// With --from-save the saved guesses count as hints where the given hints leave their letters
// open; with --to-save the one solve gives both the answer printed and the letters saved.
int RunSolve(const Arguments& args, Context& context) {
  Streams& io = context.io;
  const Clue clue = TakeClue(args, io.in, context.window_save);
  const solver::Options asked =
      WithGuessesAsHints(args.options, GuessesFor(args.guesses, clue), clue);
  solver::Options options = asked;
  options.top = BoundedTop(asked.top, clue.bytes);
  auto say_top_bounded = [&] {
    if (options.top == asked.top) return;
    io.err << kName << ": only the " << options.top
           << " best answers: more of a clue this long would print over " << (kMaxAnswerBytes >> 20)
           << " MiB\n";
  };
  // Said at once, but after a save, so that a failed save leaves its error alone.
  if (!args.to_save) say_top_bounded();
  const solver::Result result = context.solver.Solve(clue.puzzle.clue, options);
  std::string saved;
  if (args.to_save && !result.answers.empty()) {
    saved = SaveAnswer(args, context.window_save, clue.puzzle, result.answers[0]);
  }
  if (args.to_save) say_top_bounded();
  if (result.answers.empty()) {
    io.err << kName << ": "
           << (asked.hints.empty() ? "no reading of the clue has a dictionary word"
                                   : "no answer fits the hints")
           << '\n';
    return kNoAnswer;
  }
  PrintAnswers(clue.puzzle.clue, result, asked.top > 1, args.show_words,
               Certain(args, options, result, context), io.out);
  io.out << saved;
  return kAnswered;
}

}  // namespace cluewright::cli
