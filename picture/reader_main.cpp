// cluewright-picture-reader MODEL_FOLDER FILE: reads the clue and the hint line off a picture
// with the text recognition engine and writes them to standard output in the protocol of
// picture_answer.h. The program that starts it limits its memory, CPU and time and trusts
// nothing it says.
#include <leptonica/allheaders.h>
#include <sys/stat.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "clue_reading.h"
#include "picture_answer.h"
#include "standard_output.h"

namespace {

using namespace cluewright::picture;
using cluewright::platform::WriteAllToStandardOutput;

constexpr int kUsage = 2;
constexpr int kNoEngine = 4;
constexpr int kMinSide = 8;

// Larger pictures are refused before they are decoded; the decoded picture is made grey and
// brought down to this longest side, past which the letters only cost time.
constexpr long long kMaxPixels = 50'000'000;
constexpr int kMaxSide = 30'000;
constexpr int kWorkingSide = 5'000;
// The engine's best size for the clue's capitals, found over many pictures: those under 20 pixels
// (a screenshot, a phone photo) enlarged to about 28, at most threefold; those over 30 (a 300 dpi
// scan) brought down to about 21. A photo's letters went wrong four times as often at their own
// size, a scan's doubled some letters ("VV" read as "YVYV").
constexpr int kSmallCapitals = 20;
constexpr double kSmallCapitalsMadeTo = 28;
constexpr double kMostEnlarged = 3;
constexpr int kLargeCapitals = 30;
constexpr double kLargeCapitalsMadeTo = 21;
// A clue still in doubt after the second pass is read again, and the readings vote (see
// VoteLine): by which model, at which capitals' height (0: the second pass's size). The English
// model reads some bold serif faces' V right where the Latin one reads Y, at any size; the Latin
// model at other sizes differs from itself in other letters. A size within kSameScale of the
// second pass's is no second opinion from the same model.
struct Opinion {
  bool english;
  double capitals;
};
constexpr Opinion kOpinions[] = {{true, 0}, {false, 24}};
constexpr float kSameScale = 0.03F;

// Capitals and the punctuation of a clue, and the space: without the space in the list the
// engine loses every word boundary.
constexpr const char* kClueSigns = "ABCDEFGHIJKLMNOPQRSTUVWXYZ'\",.?!:;- ";

// A first pass whose clue lines hold only those signs, each symbol read with at least this
// confidence, is kept: the second pass changed such lines for the worse as often as for the
// better, and it costs as much as the first. Wrong letters the first pass reads are mostly
// between 85 and 96, right ones 98 and over.
constexpr float kSureEnough = 97.5F;

int Send(const PictureAnswer& answer) {
  return WriteAllToStandardOutput(EncodeAnswer(answer)) ? 0 : 1;
}

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

std::string Take(char* text) {
  std::string out = text ? text : "";
  delete[] text;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

char Digit(float confidence) {
  return static_cast<char>('0' + std::clamp(static_cast<int>(confidence) / 10, 0, 9));
}

// The height of most dark blobs, the capitals' on a picture of a puzzle; 0 when there are none.
// Specks and blobs too tall or too wide for a letter are left out.
int CapitalHeight(Pix* grey) {
  const PixPtr ink(pixConvertTo1(grey, 128));
  if (!ink) return 0;
  Boxa* boxes = pixConnCompBB(ink.get(), 8);
  if (!boxes) return 0;
  std::vector<int> heights;
  for (int i = 0; i < boxaGetCount(boxes); ++i) {
    l_int32 x = 0, y = 0, w = 0, h = 0;
    boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
    if (h >= 6 && 3 * h <= pixGetHeight(grey) && w <= 3 * h) heights.push_back(h);
  }
  boxaDestroy(&boxes);
  if (heights.empty()) return 0;
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  return *middle;
}

// How far a picture may be enlarged before its longer side passes the working side.
double Room(Pix* pix) {
  return static_cast<double>(kWorkingSide) / std::max(pixGetWidth(pix), pixGetHeight(pix));
}

void SetUpForClueLines(tesseract::TessBaseAPI& api) {
  api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
  api.SetVariable("thresholding_method", "2");  // Sauvola: uneven light in photos
  api.SetVariable("tessedit_char_whitelist", kClueSigns);
}

bool PlainCapitals(const ReadLine& line) {
  return line.text.find_first_not_of(kClueSigns) == std::string::npos;
}

// Where each line starts, and the engine's lowest confidence (0 to 100) in any of its symbols.
struct LinePlace {
  int top = 0;
  float lowest = 100;
};

// Each line's symbols with their confidences, a space between words, and where the line starts.
std::vector<ReadLine> ReadLines(tesseract::TessBaseAPI& api,
                                std::vector<LinePlace>* places = nullptr) {
  std::vector<ReadLine> lines;
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it) return lines;
  do {
    if (it->Empty(tesseract::RIL_SYMBOL)) continue;
    if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || lines.empty()) {
      if (lines.size() == kMaxClueLines) break;
      lines.emplace_back();
      if (places) {
        int left = 0, top = 0, right = 0, bottom = 0;
        it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
        places->push_back({top, 100});
      }
    } else if (it->IsAtBeginningOf(tesseract::RIL_WORD)) {
      lines.back().text += ' ';
      lines.back().confidence += '9';
    }
    const std::string symbol = Take(it->GetUTF8Text(tesseract::RIL_SYMBOL));
    auto& line = lines.back();
    if (places) {
      places->back().lowest =
          std::min(places->back().lowest, it->Confidence(tesseract::RIL_SYMBOL));
    }
    if (line.text.size() + symbol.size() > kMaxLineBytes) continue;
    for (const char c : symbol) {
      if (static_cast<unsigned char>(c) < 0x20) continue;
      line.text += c;
      line.confidence += Digit(it->Confidence(tesseract::RIL_SYMBOL));
    }
  } while (it->Next(tesseract::RIL_SYMBOL));
  return lines;
}

// The clue lines again, in capitals, punctuation and spaces only, from what stands above the
// hint line (top 0: the whole picture); null when the engine fails. Lines of the two passes
// glued together spoil more clues than any misread letter. The engine's own rectangle is not
// used: after a first pass it reads the wrong part of the page.
std::optional<std::vector<ReadLine>> ReadAgain(tesseract::TessBaseAPI& api, Pix* grey, int hint_top,
                                               std::vector<LinePlace>& places) {
  PixPtr above;
  if (hint_top > 0) {
    Box* box = boxCreate(0, 0, pixGetWidth(grey), hint_top);
    above.reset(pixClipRectangle(grey, box, nullptr));
    boxDestroy(&box);
    if (!above) return std::nullopt;
  }
  api.SetImage(above ? above.get() : grey);
  if (api.Recognize(nullptr) != 0) return std::nullopt;
  return ReadLines(api, &places);
}

// The picture as the second pass read it, and where it came from.
struct SecondPass {
  Pix* own_size;  // before scaling by capital height
  Pix* grey;      // as read
  int capitals;   // the capitals' height in own_size
  float scale;    // from own_size to grey
  int hint_top;   // in grey; 0: no hint line
};

// The clue lines read again by each of kOpinions; a reading with another number of lines than
// the clue's has no say, as lines are told apart by their order only. Null when the engine
// fails. Without the English model the Latin one's opinions still vote.
std::optional<std::vector<std::vector<ReadLine>>> OtherReadings(tesseract::TessBaseAPI& latin,
                                                                const char* model_folder,
                                                                const SecondPass& pass,
                                                                std::size_t line_count) {
  tesseract::TessBaseAPI english;
  const bool english_ready = english.Init(model_folder, "english", tesseract::OEM_LSTM_ONLY) == 0;
  if (english_ready) SetUpForClueLines(english);
  std::vector<std::vector<ReadLine>> readings;
  for (const Opinion& opinion : kOpinions) {
    if (opinion.english && !english_ready) continue;
    const auto other = opinion.capitals > 0
                           ? static_cast<float>(std::min({opinion.capitals / pass.capitals,
                                                          kMostEnlarged, Room(pass.own_size)}))
                           : pass.scale;
    const bool same_size = std::abs(other - pass.scale) < kSameScale * pass.scale;
    if (same_size && !opinion.english) continue;
    PixPtr sized(same_size ? pixClone(pass.grey) : pixScale(pass.own_size, other, other));
    if (!sized) return std::nullopt;
    std::vector<LinePlace> places;
    const int hint_top =
        same_size ? pass.hint_top
                  : static_cast<int>(static_cast<float>(pass.hint_top) / pass.scale * other);
    auto read = ReadAgain(opinion.english ? english : latin, sized.get(), hint_top, places);
    if (!read) return std::nullopt;
    if (read->size() == line_count) readings.push_back(std::move(*read));
  }
  return readings;
}

// Each clue line becomes what most of its readings say, letter by letter.
void Vote(std::vector<ReadLine>& clue, const std::vector<std::vector<ReadLine>>& readings) {
  if (readings.empty()) return;
  for (std::size_t i = 0; i < clue.size(); ++i) {
    std::vector<ReadLine> votes{clue[i]};
    for (const auto& reading : readings) votes.push_back(reading[i]);
    clue[i] = VoteLine(votes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return kUsage;
  setMsgSeverity(L_SEVERITY_NONE);
  const char* file = argv[2];
  PictureAnswer answer;
  struct stat status {};
  if (::stat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    answer.error = PictureError::kUnreadable;
    return Send(answer);
  }
  l_int32 format = 0, width = 0, height = 0, bits = 0, samples = 0, colormap = 0;
  if (pixReadHeader(file, &format, &width, &height, &bits, &samples, &colormap) != 0 ||
      width <= 0 || height <= 0) {
    answer.error = PictureError::kUnreadable;
    return Send(answer);
  }
  answer.width = width;
  answer.height = height;
  if (width > kMaxSide || height > kMaxSide ||
      static_cast<long long>(width) * height > kMaxPixels) {
    answer.error = PictureError::kTooLarge;
    return Send(answer);
  }
  // Too small to hold a letter: no clue text, as the caller says for a blank picture.
  if (width < kMinSide || height < kMinSide) return Send(answer);
  PixPtr grey;
  {
    const PixPtr picture(pixRead(file));
    if (!picture || pixGetWidth(picture.get()) != width || pixGetHeight(picture.get()) != height) {
      answer.error = PictureError::kUnreadable;
      return Send(answer);
    }
    grey.reset(pixConvertTo8(picture.get(), 0));
  }
  if (!grey) {
    answer.error = PictureError::kUnreadable;
    return Send(answer);
  }
  const int side = std::max(width, height);
  if (side > kWorkingSide) {
    const float scale = static_cast<float>(kWorkingSide) / static_cast<float>(side);
    grey.reset(pixScale(grey.get(), scale, scale));
    if (!grey) return kNoEngine;
  }
  const int capitals = CapitalHeight(grey.get());
  float scale = 1;
  if (capitals > 0 && capitals < kSmallCapitals) {
    scale = static_cast<float>(
        std::min({kSmallCapitalsMadeTo / capitals, kMostEnlarged, Room(grey.get())}));
  } else if (capitals > kLargeCapitals) {
    scale = static_cast<float>(kLargeCapitalsMadeTo / capitals);
  }
  // The picture at its own size, for reading the clue again at other sizes (see VoteLine).
  const PixPtr own_size(pixClone(grey.get()));
  if (scale > 1.01F || scale < 0.99F) {
    grey.reset(pixScale(grey.get(), scale, scale));
    if (!grey) return kNoEngine;
  }

  tesseract::TessBaseAPI api;
  if (api.Init(argv[1], "latin", tesseract::OEM_LSTM_ONLY) != 0) return kReaderNoModel;
  api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
  api.SetVariable("thresholding_method", "2");  // Sauvola: uneven light in photos
  api.SetImage(grey.get());
  if (api.Recognize(nullptr) != 0) return kNoEngine;
  std::vector<LinePlace> places;
  std::vector<ReadLine> lines = ReadLines(api, &places);
  const auto hint_line = lines.begin() + static_cast<std::ptrdiff_t>(FindHintLine(lines));
  const bool hinted = hint_line != lines.end();
  const int hint_top = hinted ? places[static_cast<std::size_t>(hint_line - lines.begin())].top : 0;
  if (hinted) answer.hint = hint_line->text;
  lines.erase(hint_line, lines.end());
  const bool sure =
      std::all_of(lines.begin(), lines.end(), PlainCapitals) &&
      std::all_of(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(lines.size()),
                  [](const LinePlace& place) { return place.lowest >= kSureEnough; });
  answer.clue = std::move(lines);
  // Otherwise the clue again, in capitals, punctuation and spaces only.
  if (!sure && (!hinted || hint_top > 0)) {
    api.SetVariable("tessedit_char_whitelist", kClueSigns);
    std::vector<LinePlace> again_places;
    auto again = ReadAgain(api, grey.get(), hinted ? hint_top : 0, again_places);
    if (!again) return kNoEngine;
    if (!again->empty()) answer.clue = std::move(*again);
    // Doubt left after that: the clue lines read again by the other opinions, and letter by
    // letter what most of the readings say. Only lines of this pass are voted on: the first
    // pass's may hold signs of several bytes.
    const bool doubt =
        !std::all_of(answer.clue.begin(), answer.clue.end(), PlainCapitals) ||
        std::any_of(again_places.begin(), again_places.end(),
                    [](const LinePlace& place) { return place.lowest < kSureEnough; });
    if (doubt && capitals > 0 && !again_places.empty()) {
      const auto readings =
          OtherReadings(api, argv[1], {own_size.get(), grey.get(), capitals, scale, hint_top},
                        answer.clue.size());
      if (!readings) return kNoEngine;
      Vote(answer.clue, *readings);
    }
  }
  api.End();
  return Send(answer);
}
