#include "puzzle_file.h"

#include <array>
#include <cstdint>
#include <string>

#include "ansi.h"
#include "puzzle_model.h"
#include "qbx_text_stream.h"
#include "regular_file.h"
#include "safe_file_writer.h"
#include "virtual_store.h"

namespace cluewright {
namespace {

constexpr std::int32_t kFormat = -1;
constexpr int kLineCount = 1 + kLetterCount;

using Lines = std::array<std::u16string, kLineCount>;

// A CR would end the line on Load, so every line break is kept as a lone LF and the file
// always has 27 lines.
std::u16string WithLoneLineFeeds(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') {
      out.push_back(text[i]);
      continue;
    }
    out.push_back(u'\n');
    if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  return out;
}

}  // namespace

void SavePuzzle(PuzzleView& view, const textfile::SaveTarget& target) {
  Lines lines;
  lines[0] = WithLoneLineFeeds(view.GetClueText());
  for (int i = 0; i < kLetterCount; ++i) lines[i + 1] = WithLoneLineFeeds(view.GetLetterText(i));

  textfile::SafeFileWriter file(target);
  // A file that Load would refuse is not written: the previous save stays loadable.
  std::size_t bytes = 0;
  for (const auto& line : lines) bytes += platform::ToAnsi(line).size() + 2;
  if (bytes > kMaxSaveFileBytes) throw textfile::TooLarge(file.path(), kMaxSaveFileBytes);
  file.Write([&](const std::string& new_file) {
    textfile::QBXTextStream stream;
    stream.OpenTextFile(new_file, textfile::kOpenForWriting, kFormat);
    for (const auto& line : lines) stream.WriteLine(line);
    stream.CloseFile();
  });
  file.Commit();
  view.SetTitle(kTitleSaved);
}

void LoadPuzzle(PuzzleView& view, const textfile::SaveTarget& target) {
  Lines lines;  // every line is read before the view changes, so a failure leaves it alone
  {
    textfile::QBXTextStream stream;
    stream.ReadLimit(kMaxSaveFileBytes);
    stream.OpenTextFile(textfile::FileForReading(target), textfile::kOpenForReading, kFormat);
    for (auto& line : lines) line = stream.ReadLine();
  }
  view.SetClueText(lines[0]);
  // A letter box holds one character.
  for (int i = 0; i < kLetterCount; ++i) view.SetLetterText(i, lines[i + 1].substr(0, 1));
  view.SetTitle(kTitleSaved);
}

}  // namespace cluewright
