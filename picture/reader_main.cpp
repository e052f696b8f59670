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
#include <cctype>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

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

// The height of the capitals on a picture of a puzzle: of the heights that many dark blobs share
// (with one pixel either way), the tallest held by at least kCapitalsShare as many blobs as the
// commonest; 0 when there are none. On a bare puzzle that is the commonest, the capitals'; on a
// page, prose in small letters is commoner still. Specks and blobs too tall or too wide for a
// letter are left out.
constexpr double kCapitalsShare = 0.4;

int CapitalHeight(Pix* grey) {
  const PixPtr ink(pixConvertTo1(grey, 128));
  if (!ink) return 0;
  Boxa* boxes = pixConnCompBB(ink.get(), 8);
  if (!boxes) return 0;
  std::vector<int> count;
  for (int i = 0; i < boxaGetCount(boxes); ++i) {
    l_int32 x = 0, y = 0, w = 0, h = 0;
    boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
    if (h < 6 || 3 * h > pixGetHeight(grey) || w > 3 * h) continue;
    if (count.size() <= static_cast<std::size_t>(h) + 1) count.resize(h + 2);
    ++count[static_cast<std::size_t>(h)];
  }
  boxaDestroy(&boxes);
  if (count.empty()) return 0;
  std::vector<int> near(count.size());
  for (std::size_t h = 1; h + 1 < count.size(); ++h)
    near[h] = count[h - 1] + count[h] + count[h + 1];
  const int most = *std::max_element(near.begin(), near.end());
  for (std::size_t h = near.size() - 2; h > 0; --h) {
    if (near[h] < kCapitalsShare * most) continue;
    // The commonest height of that neighbourhood.
    std::size_t best = h;
    for (std::size_t k = h - 1; k <= h + 1; ++k) {
      if (count[k] > count[best]) best = k;
    }
    return static_cast<int>(best);
  }
  return 0;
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

// The engine's lowest confidence (0 to 100) in any symbol of a line, and the words (counted
// from 0) that hold a symbol over two letters (see OverTwoLetters).
struct LinePlace {
  float lowest = 100;
  std::vector<std::size_t> two_letter_words;
};

// A line's letters' height: a third of its letters are lower. Capitals with a descender (J, Q in
// some faces) and the engine's loose boxes make some taller, none shorter; small letters without
// an ascender are shorter, as they should be.
int LetterHeight(std::vector<int> values) {
  if (values.empty()) return 0;
  const auto third = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 3);
  std::nth_element(values.begin(), third, values.end());
  return *third;
}

// A symbol's box in the picture as read and its bytes in its line's text.
struct SymbolBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  std::size_t at = 0;
  std::size_t size = 0;
};

// A symbol over two letters: wider than a letter but M and W (an I's box spills over its
// neighbours), over a blob of ink as high as the
// line's letters and as thin as an I, and beside it another as high. The engine reads a thin I
// beside a letter as part of it on photos ("ZI" as "Z"), and is sure of it; its bytes are made
// doubtful.
constexpr double kWideSymbol = 1.25;
constexpr double kLetterHigh = 0.6;
constexpr double kStrokeHigh = 0.85;
constexpr double kStrokeWide = 0.4;
constexpr char kTwoLettersDoubt = '5';

// Whether another symbol of the line stands over most of a blob's columns: the engine's boxes
// spill over their neighbours' letters.
bool UnderAnother(int left, int right, const SymbolBox& symbol,
                  const std::vector<SymbolBox>& line) {
  return std::any_of(line.begin(), line.end(), [&](const SymbolBox& other) {
    const int covered = std::min(right, other.right) - std::max(left, other.left);
    return &other != &symbol && 2 * covered > right - left;
  });
}

// Only in lines of capitals for the most part, as the clue's are: a line's letters' height is
// its small letters' in prose.
bool Wide(const SymbolBox& symbol, const ReadLine& line) {
  const auto small = std::count_if(line.text.begin(), line.text.end(),
                                   [](char c) { return c >= 'a' && c <= 'z'; });
  const auto read = std::string_view(line.text).substr(symbol.at, symbol.size);
  return 4 * static_cast<std::size_t>(small) < line.text.size() &&
         symbol.right - symbol.left > kWideSymbol * line.box.letters && read != "M" &&
         read != "W" && read != "I";
}

// Letters with a stem down their left side, or their right, which a photo's ink may break off
// as a stroke of its own.
constexpr std::string_view kLeftStem = "BDEFHKLMNPR";
constexpr std::string_view kRightStem = "HJMNU";

bool OverTwoLetters(const SymbolBox& symbol, char read, const std::vector<SymbolBox>& line,
                    Boxa* blobs, int letters) {
  struct Span {
    int left;
    int right;
    bool stroke;
  };
  std::vector<Span> inside;  // letter-high blobs in the box, left to right
  for (int b = 0; b < boxaGetCount(blobs); ++b) {
    l_int32 x = 0, y = 0, w = 0, h = 0;
    boxaGetBoxGeometry(blobs, b, &x, &y, &w, &h);
    if (x >= symbol.left && x + w <= symbol.right + 1 && y + h / 2 > symbol.top &&
        y + h / 2 < symbol.bottom && h >= kLetterHigh * letters) {
      inside.push_back({x, x + w, h >= kStrokeHigh * letters && w <= kStrokeWide * letters});
    }
  }
  for (const Span& stroke : inside) {
    if (!stroke.stroke || UnderAnother(stroke.left, stroke.right, symbol, line)) continue;
    for (const Span& other : inside) {
      const bool stroke_left = other.left >= stroke.right;
      const bool stroke_right = other.right <= stroke.left;
      const std::string_view stems = stroke_left ? kLeftStem : kRightStem;
      if ((stroke_left || stroke_right) && stems.find(read) == std::string_view::npos &&
          !UnderAnother(other.left, other.right, symbol, line)) {
        return true;
      }
    }
  }
  return false;
}

void MarkTwoLetterSymbols(tesseract::TessBaseAPI& api, std::vector<ReadLine>& lines,
                          std::vector<LinePlace>& places,
                          const std::vector<std::vector<SymbolBox>>& symbols) {
  bool any_wide = false;
  for (std::size_t i = 0; i < lines.size() && !any_wide; ++i) {
    any_wide = std::any_of(symbols[i].begin(), symbols[i].end(),
                           [&](const SymbolBox& symbol) { return Wide(symbol, lines[i]); });
  }
  if (!any_wide) return;
  const PixPtr binary(api.GetThresholdedImage());
  if (!binary) return;
  Boxa* blobs = pixConnCompBB(binary.get(), 8);
  if (!blobs) return;
  const std::size_t first = places.size() - lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (const SymbolBox& symbol : symbols[i]) {
      if (!Wide(symbol, lines[i]) || !OverTwoLetters(symbol, lines[i].text[symbol.at], symbols[i],
                                                     blobs, lines[i].box.letters)) {
        continue;
      }
      for (std::size_t c = symbol.at; c < symbol.at + symbol.size; ++c) {
        lines[i].confidence[c] = std::min(lines[i].confidence[c], kTwoLettersDoubt);
      }
      LinePlace& place = places[first + i];
      place.lowest = std::min(place.lowest, 50.0F);
      const auto before = std::string_view(lines[i].text).substr(0, symbol.at);
      place.two_letter_words.push_back(
          static_cast<std::size_t>(std::count(before.begin(), before.end(), ' ')));
    }
  }
  boxaDestroy(&blobs);
}

// Each line's symbols with their confidences, a space between words, and its box in the picture
// as read, offset by (dx, dy); lines past kMaxPageLines only counted in dropped.
std::vector<ReadLine> ReadLines(tesseract::TessBaseAPI& api, std::vector<LinePlace>& places,
                                std::size_t& dropped, int dx = 0, int dy = 0) {
  std::vector<ReadLine> lines;
  std::vector<std::vector<SymbolBox>> symbols;
  std::vector<int> heights;
  auto close_line = [&] {
    if (!lines.empty()) lines.back().box.letters = LetterHeight(heights);
    heights.clear();
  };
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it) return lines;
  bool skipping = false;
  do {
    if (it->Empty(tesseract::RIL_SYMBOL)) continue;
    if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || (lines.empty() && !skipping)) {
      if (lines.size() == kMaxPageLines) {
        ++dropped;
        skipping = true;
        continue;
      }
      close_line();
      int left = 0, top = 0, right = 0, bottom = 0;
      it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
      lines.emplace_back();
      lines.back().box = {left + dx, top + dy, right + dx, bottom + dy, 0};
      symbols.emplace_back();
      places.emplace_back();
    } else if (skipping) {
      continue;
    } else if (it->IsAtBeginningOf(tesseract::RIL_WORD)) {
      lines.back().text += ' ';
      lines.back().confidence += '9';
    }
    const std::string symbol = Take(it->GetUTF8Text(tesseract::RIL_SYMBOL));
    auto& line = lines.back();
    places.back().lowest = std::min(places.back().lowest, it->Confidence(tesseract::RIL_SYMBOL));
    int left = 0, top = 0, right = 0, bottom = 0;
    const bool boxed = it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom);
    const bool letter = symbol.size() == 1 && std::isalpha(static_cast<unsigned char>(symbol[0]));
    if (letter && boxed) heights.push_back(bottom - top);
    if (line.text.size() + symbol.size() > kMaxLineBytes) continue;
    const std::size_t at = line.text.size();
    for (const char c : symbol) {
      if (static_cast<unsigned char>(c) < 0x20) continue;
      line.text += c;
      line.confidence += Digit(it->Confidence(tesseract::RIL_SYMBOL));
    }
    if (boxed) symbols.back().push_back({left, top, right, bottom, at, line.text.size() - at});
  } while (it->Next(tesseract::RIL_SYMBOL));
  close_line();
  MarkTwoLetterSymbols(api, lines, places, symbols);
  return lines;
}

// A rectangle of the picture as read.
struct Area {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

Area Scaled(const Area& area, float by) {
  return {static_cast<int>(static_cast<float>(area.left) * by),
          static_cast<int>(static_cast<float>(area.top) * by),
          static_cast<int>(static_cast<float>(area.right) * by),
          static_cast<int>(static_cast<float>(area.bottom) * by)};
}

// A rectangle of the picture read by itself, its lines' boxes where they stand in the picture;
// null when the engine fails. With `pad`, that many rows are added above and below it, copies
// of its edge rows: the engine loses words of a line that touches the picture's edge.
std::optional<std::vector<ReadLine>> ReadPart(tesseract::TessBaseAPI& api, Pix* grey,
                                              const Area& area, std::vector<LinePlace>& places,
                                              std::size_t& dropped, int pad) {
  const int left = std::max(0, area.left);
  const int top = std::max(0, area.top);
  const int right = std::min(pixGetWidth(grey), area.right);
  const int bottom = std::min(pixGetHeight(grey), area.bottom);
  if (right <= left || bottom <= top) return std::vector<ReadLine>{};
  Box* box = boxCreate(left, top, right - left, bottom - top);
  PixPtr part(pixClipRectangle(grey, box, nullptr));
  boxDestroy(&box);
  if (part && pad > 0) part.reset(pixAddRepeatedBorder(part.get(), 0, 0, pad, pad));
  if (!part) return std::nullopt;
  api.SetImage(part.get());
  if (api.Recognize(nullptr) != 0) return std::nullopt;
  return ReadLines(api, places, dropped, left, top - pad);
}

// The clue lines again, in capitals, punctuation and spaces only, from the clue's area alone;
// null when the engine fails. Lines of the two passes glued together spoil more clues than any
// misread letter, and a heading or a date in the area would be read as capitals too. The
// engine's own rectangle is not used: after a first pass it reads the wrong part of the page.
std::optional<std::vector<ReadLine>> ReadAgain(tesseract::TessBaseAPI& api, Pix* grey,
                                               const Area& area, std::vector<LinePlace>& places) {
  std::size_t dropped = 0;
  return ReadPart(api, grey, area, places, dropped, 0);
}

// The picture as the second pass read it, and where it came from.
struct SecondPass {
  Pix* own_size;  // before scaling by capital height
  Pix* grey;      // as read
  int capitals;   // the capitals' height in own_size
  float scale;    // from own_size to grey
  Area clue;      // in grey
};

// The clue lines read again by each of kOpinions; a reading with another number of lines than
// the clue's has no say, as lines are told apart by their order only. Null when the engine
// fails. Without the English model the Latin one's opinions still vote.
std::optional<std::vector<std::vector<ReadLine>>> OtherReadings(
    tesseract::TessBaseAPI& latin, const char* model_folder, const SecondPass& pass,
    std::size_t line_count, std::vector<std::vector<LinePlace>>& reading_places) {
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
    const Area area = same_size ? pass.clue : Scaled(pass.clue, other / pass.scale);
    auto read = ReadAgain(opinion.english ? english : latin, sized.get(), area, places);
    if (!read) return std::nullopt;
    if (read->size() != line_count) continue;
    readings.push_back(std::move(*read));
    reading_places.push_back(std::move(places));
  }
  return readings;
}

// Each clue line becomes what most of its readings say, letter by letter.
void Vote(std::vector<ReadLine>& clue, const std::vector<std::vector<ReadLine>>& readings) {
  if (readings.empty()) return;
  for (std::size_t i = 0; i < clue.size(); ++i) {
    std::vector<ReadLine> votes{clue[i]};
    for (const auto& reading : readings) votes.push_back(reading[i]);
    const LineBox box = clue[i].box;
    clue[i] = VoteLine(votes);
    clue[i].box = box;
  }
}

// The clue lines' rectangle, with room around it up to the lines outside the clue, which a
// second pass must not read.
Area ClueArea(const std::vector<ReadLine>& lines, const std::vector<std::size_t>& clue, Pix* grey) {
  if (clue.empty()) return {};
  Area area{pixGetWidth(grey), pixGetHeight(grey), 0, 0};
  for (const std::size_t i : clue) {
    const LineBox& box = lines[i].box;
    area = {std::min(area.left, box.left), std::min(area.top, box.top),
            std::max(area.right, box.right), std::max(area.bottom, box.bottom)};
  }
  const int room = std::max(4, lines[clue.front()].box.letters);
  int top = area.top - room;
  int bottom = area.bottom + room;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::find(clue.begin(), clue.end(), i) != clue.end()) continue;
    const LineBox& box = lines[i].box;
    if (box.bottom <= area.top) top = std::max(top, box.bottom + 1);
    if (box.top >= area.bottom) bottom = std::min(bottom, box.top - 1);
  }
  return {std::max(0, area.left - room), std::max(0, top),
          std::min(pixGetWidth(grey), area.right + room), std::min(pixGetHeight(grey), bottom)};
}

// Of a second pass's lines, those that stand where a clue line of the first pass stood: on a
// tilted photo the clue's area holds the ends of the lines around it, read as capitals.
void KeepClueLines(std::vector<ReadLine>& again, std::vector<LinePlace>& places,
                   const std::vector<ReadLine>& clue) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < again.size(); ++i) {
    const LineBox& box = again[i].box;
    const int middle = (box.top + box.bottom) / 2;
    const bool in_clue = std::any_of(clue.begin(), clue.end(), [&](const ReadLine& line) {
      return line.box.top <= middle && middle <= line.box.bottom;
    });
    if (!in_clue) continue;
    if (kept != i) {
      again[kept] = std::move(again[i]);
      places[kept] = places[i];
    }
    ++kept;
  }
  again.resize(kept);
  places.resize(kept);
}

// Boxes from the picture as read to the picture as it came, `by` times smaller.
void InPictureSpace(PictureAnswer& answer, float by) {
  auto back = [&](int value, int most) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(value) / by)), 0, most);
  };
  for (auto* lines : {&answer.clue, &answer.others}) {
    for (ReadLine& line : *lines) {
      LineBox& b = line.box;
      b = {back(b.left, answer.width), back(b.top, answer.height), back(b.right, answer.width),
           back(b.bottom, answer.height), back(b.letters, answer.height)};
      // A box of nothing but zeros is no box; the encoding leaves it out.
      if (b == LineBox{}) b.right = 1;
    }
  }
}

// A word that any reading of a line found a symbol over two letters in stays in doubt after
// the vote, which most readings may have won with that symbol read sure.
void KeepTwoLetterDoubt(std::vector<ReadLine>& clue,
                        const std::vector<std::vector<LinePlace>>& reading_places) {
  for (const auto& places : reading_places) {
    for (std::size_t i = 0; i < clue.size() && i < places.size(); ++i) {
      for (const std::size_t word : places[i].two_letter_words) {
        std::size_t at = 0;
        for (std::size_t w = 0; w < word && at != std::string::npos; ++w) {
          at = clue[i].text.find(' ', at);
          if (at != std::string::npos) ++at;
        }
        for (; at < clue[i].text.size() && clue[i].text[at] != ' '; ++at) {
          clue[i].confidence[at] = std::min(clue[i].confidence[at], kTwoLettersDoubt);
        }
      }
    }
  }
}

// The clue's area read again, in capitals, punctuation and spaces only, into clue; then, with
// doubt left, by the other opinions, letter by letter what most of the readings say. Only lines
// of this pass are voted on: the first pass's may hold signs of several bytes. False when the
// engine fails.
bool ReadClueAgain(tesseract::TessBaseAPI& api, const char* model_folder, const SecondPass& pass,
                   std::vector<ReadLine>& clue) {
  api.SetVariable("tessedit_char_whitelist", kClueSigns);
  std::vector<LinePlace> again_places;
  auto again = ReadAgain(api, pass.grey, pass.clue, again_places);
  if (!again) return false;
  KeepClueLines(*again, again_places, clue);
  if (!again->empty()) clue = std::move(*again);
  const bool doubt = !std::all_of(clue.begin(), clue.end(), PlainCapitals) ||
                     std::any_of(again_places.begin(), again_places.end(),
                                 [](const LinePlace& place) { return place.lowest < kSureEnough; });
  if (!doubt || pass.capitals <= 0 || again_places.empty()) return true;
  std::vector<std::vector<LinePlace>> reading_places{again_places};
  const auto readings = OtherReadings(api, model_folder, pass, clue.size(), reading_places);
  if (!readings) return false;
  Vote(clue, *readings);
  KeepTwoLetterDoubt(clue, reading_places);
  return true;
}

std::vector<ReadLine> LinesOf(const std::vector<ReadLine>& lines,
                              const std::vector<std::size_t>& block) {
  std::vector<ReadLine> of;
  for (const std::size_t i : block) of.push_back(lines[i]);
  return of;
}

// The lines of a block as read, and, when the first pass was unsure of them, read again (see
// ReadClueAgain); null when the engine fails.
std::optional<std::vector<ReadLine>> BlockRead(tesseract::TessBaseAPI& api,
                                               const char* model_folder, SecondPass pass,
                                               const std::vector<ReadLine>& lines,
                                               const std::vector<LinePlace>& places,
                                               const std::vector<std::size_t>& block) {
  std::vector<ReadLine> read = LinesOf(lines, block);
  const bool sure = std::all_of(block.begin(), block.end(), [&](std::size_t i) {
    return PlainCapitals(lines[i]) && places[i].lowest >= kSureEnough;
  });
  if (sure || read.empty()) return read;
  pass.clue = ClueArea(lines, block, pass.grey);
  if (!ReadClueAgain(api, model_folder, pass, read)) return std::nullopt;
  return read;
}

// A page is read in two halves at once, each by an engine of its own, when it stands at least
// this many capitals' heights tall: the engine's time goes by the text, and a page's text is two
// or three times a bare puzzle's (which stands some twelve tall). The cut is the middle of the
// widest blank band of rows within kCutSpan of the page's middle, at least half a capital high:
// no line is cut, and a gap between paragraphs is chosen before one between a block's lines,
// whose reading a cut nearby changed now and then. A page without one is read whole. Each half
// gets a capital's height of blank rows at the cut.
constexpr int kHalvedHeight = 18;
constexpr double kCutSpan = 0.25;

int CutRow(Pix* grey, int blank_rows) {
  const PixPtr ink(pixConvertTo1(grey, 128));
  if (!ink) return 0;
  Numa* counts = pixCountPixelsByRow(ink.get(), nullptr);
  if (!counts) return 0;
  const int height = pixGetHeight(grey);
  const auto span = static_cast<int>(kCutSpan * height);
  int best = 0;
  int widest = blank_rows - 1;
  int blank = 0;
  for (int row = 0; row <= height; ++row) {
    l_int32 count = 1;
    if (row < height) numaGetIValue(counts, row, &count);
    if (count == 0) {
      ++blank;
      continue;
    }
    const int centre = row - (blank + 1) / 2;
    if (blank > widest && std::abs(centre - height / 2) <= span) {
      widest = blank;
      best = centre;
    }
    blank = 0;
  }
  numaDestroy(&counts);
  return best;
}

void SetUpForPage(tesseract::TessBaseAPI& api) {
  api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
  api.SetVariable("thresholding_method", "2");  // Sauvola: uneven light in photos
}

// The page's lines top down, read whole or in two halves at once (see kHalvedHeight); null when
// the engine fails.
std::optional<std::vector<ReadLine>> ReadPage(tesseract::TessBaseAPI& api, const char* model_folder,
                                              Pix* grey, double capitals,
                                              std::vector<LinePlace>& places,
                                              std::size_t& dropped) {
  const int width = pixGetWidth(grey);
  const int height = pixGetHeight(grey);
  const int letter = static_cast<int>(capitals);
  const int cut =
      letter > 0 && height >= kHalvedHeight * letter ? CutRow(grey, std::max(3, letter / 2)) : 0;
  if (cut == 0) {
    api.SetImage(grey);
    if (api.Recognize(nullptr) != 0) return std::nullopt;
    return ReadLines(api, places, dropped);
  }
  std::optional<std::vector<ReadLine>> bottom;
  std::vector<LinePlace> bottom_places;
  std::size_t bottom_dropped = 0;
  std::thread other([&] {
    tesseract::TessBaseAPI second;
    if (second.Init(model_folder, "latin", tesseract::OEM_LSTM_ONLY) != 0) return;
    SetUpForPage(second);
    bottom = ReadPart(second, grey, {0, cut, width, height}, bottom_places, bottom_dropped, letter);
  });
  auto top = ReadPart(api, grey, {0, 0, width, cut}, places, dropped, letter);
  other.join();
  if (!top || !bottom) return std::nullopt;
  for (std::size_t i = 0; i < bottom->size(); ++i) {
    if (top->size() == kMaxPageLines) {
      ++dropped;
      continue;
    }
    top->push_back(std::move((*bottom)[i]));
    places.push_back(bottom_places[i]);
  }
  dropped += bottom_dropped;
  return top;
}

// The picture in shades of grey, or null with the answer saying why (no error: too small to
// hold a letter, which the caller takes as a blank picture).
PixPtr OpenGrey(const char* file, PictureAnswer& answer) {
  struct stat status {};
  if (::stat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    answer.error = PictureError::kUnreadable;
    return nullptr;
  }
  l_int32 format = 0, width = 0, height = 0, bits = 0, samples = 0, colormap = 0;
  if (pixReadHeader(file, &format, &width, &height, &bits, &samples, &colormap) != 0 ||
      width <= 0 || height <= 0) {
    answer.error = PictureError::kUnreadable;
    return nullptr;
  }
  answer.width = width;
  answer.height = height;
  if (width > kMaxSide || height > kMaxSide ||
      static_cast<long long>(width) * height > kMaxPixels) {
    answer.error = PictureError::kTooLarge;
    return nullptr;
  }
  if (width < kMinSide || height < kMinSide) return nullptr;
  const PixPtr picture(pixRead(file));
  if (!picture || pixGetWidth(picture.get()) != width || pixGetHeight(picture.get()) != height) {
    answer.error = PictureError::kUnreadable;
    return nullptr;
  }
  PixPtr grey(pixConvertTo8(picture.get(), 0));
  if (!grey) answer.error = PictureError::kUnreadable;
  return grey;
}

// The lines that are neither the clue nor its hint, top down, the rival as read again.
void KeepOthers(PictureAnswer& answer, std::vector<ReadLine>& lines, const PuzzlePlace& puzzle,
                const std::vector<std::size_t>& rival, std::vector<ReadLine> rival_read) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto in = [i](const std::vector<std::size_t>& block) {
      return std::find(block.begin(), block.end(), i) != block.end();
    };
    if (!rival.empty() && i == rival.front()) {
      std::move(rival_read.begin(), rival_read.end(), std::back_inserter(answer.others));
    }
    if (!in(puzzle.clue) && !in(rival) && i != puzzle.hint) {
      answer.others.push_back(std::move(lines[i]));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return kUsage;
  setMsgSeverity(L_SEVERITY_NONE);
  const char* file = argv[2];
  PictureAnswer answer;
  PixPtr grey = OpenGrey(file, answer);
  if (!grey) return Send(answer);
  const int width = answer.width;
  const int height = answer.height;
  const int side = std::max(width, height);
  float working = 1;
  if (side > kWorkingSide) {
    working = static_cast<float>(kWorkingSide) / static_cast<float>(side);
    grey.reset(pixScale(grey.get(), working, working));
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
  SetUpForPage(api);
  std::vector<LinePlace> places;
  auto page = ReadPage(api, argv[1], grey.get(), capitals * scale, places, answer.dropped);
  if (!page) return kNoEngine;
  std::vector<ReadLine> lines = std::move(*page);
  const PuzzlePlace puzzle = FindPuzzle(lines);
  if (puzzle.hint < lines.size()) answer.hint = lines[puzzle.hint].text;
  const SecondPass pass{own_size.get(), grey.get(), capitals, scale, {}};
  auto clue = BlockRead(api, argv[1], pass, lines, places, puzzle.clue);
  // The likeliest rival too, which the caller's word test may find to be the clue; one the
  // engine fails on (an area squeezed to a few rows between its neighbours) stays as first read.
  const std::vector<std::size_t> no_rival;
  const auto& rival = puzzle.rivals.empty() ? no_rival : puzzle.rivals.front();
  auto rival_read = BlockRead(api, argv[1], pass, lines, places, rival);
  if (!clue) return kNoEngine;
  if (!rival_read) rival_read = LinesOf(lines, rival);
  answer.clue = std::move(*clue);
  KeepOthers(answer, lines, puzzle, rival, std::move(*rival_read));
  InPictureSpace(answer, working * scale);
  api.End();
  return Send(answer);
}
