#include "clue_reading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace cluewright::picture {
namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }

// One code point off the front of UTF-8 text; a stray byte comes back as itself.
char32_t TakeCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : 4;
  if (length == 1 || at + length > text.size()) {
    ++at;
    return lead;
  }
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {  // not a continuation: the lead byte stands alone
      ++at;
      return lead;
    }
    code = code << 6 | (next & 0x3F);
  }
  // An overlong form would smuggle in a control character as a letter's neighbour.
  if (code < 0x80) {
    ++at;
    return lead;
  }
  at += length;
  return code;
}

// The ASCII a printed character stands for, 0 for none. The engine's Latin model can answer
// with accented capitals, typographic quotes and dashes where the page has plain ones.
char Fold(char32_t code) {
  if (code < 0x20 || code == 0x7F) return 0;  // no control character reaches the clue
  if (code < 0x80) return static_cast<char>(code);
  switch (code) {
    case U'\u2018':
    case U'\u2019':
    case U'\u201B':
    case U'\u00B4':
      return '\'';
    case U'\u201C':
    case U'\u201D':
      return '"';
    case U'\u2010':
    case U'\u2013':
    case U'\u2014':
    case U'\u2212':
      return '-';
    default:
      break;
  }
  // Latin-1 letters U+00C0 to U+00FF, by the letter under the accent.
  static constexpr std::string_view kLatin1 =
      "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
  if (code >= 0xC0 && code <= 0xFF) {
    const char base = kLatin1[code - 0xC0];
    return base == '*' || base == '/' ? 0 : base;
  }
  return 0;
}

// Inside a word, digits and signs the engine gives for capitals; a "!" ending the word stays.
char LookAlike(char c) {
  switch (c) {
    case '|':
    case '1':
    case '!':
      return 'I';
    case '0':
      return 'O';
    case '5':
    case '$':
      return 'S';
    case '8':
      return 'B';
    case ']':
    case '}':
      return 'J';
    default:
      return 0;
  }
}

struct Marked {
  std::string text;
  std::vector<bool> doubtful;
};

// A comma, semicolon or colon between two letters lost the space after it: printed, one is
// always followed by a space, and a clue without it ends the word there (",A" never starts one).
void SpaceAfterSigns(Marked& out) {
  for (std::size_t at = 1; at + 1 < out.text.size(); ++at) {
    if (std::string_view(",;:").find(out.text[at]) != std::string_view::npos &&
        IsCapital(out.text[at - 1]) && IsCapital(out.text[at + 1])) {
      out.text.insert(at + 1, 1, ' ');
      out.doubtful.insert(out.doubtful.begin() + static_cast<std::ptrdiff_t>(at + 1), false);
    }
  }
}

Marked FoldLine(const ReadLine& line) {
  Marked out;
  for (std::size_t at = 0; at < line.text.size();) {
    const std::size_t start = at;
    char c = Fold(TakeCodePoint(line.text, at));
    if (c == 0) continue;
    if (IsSmall(c)) c = static_cast<char>(c - 'a' + 'A');
    if (c == '\t') c = ' ';
    if (c == ' ' && (out.text.empty() || out.text.back() == ' ')) continue;
    out.text += c;
    out.doubtful.push_back(line.confidence[start] - '0' < kSureConfidence);
  }
  // A lone ";", ":", "," or "." is a speck between two words: no such sign stands apart.
  for (std::size_t at = 0; at < out.text.size(); ++at) {
    const bool alone = (at == 0 || out.text[at - 1] == ' ') &&
                       (at + 1 == out.text.size() || out.text[at + 1] == ' ');
    if (alone && std::string_view(";:,.").find(out.text[at]) != std::string_view::npos) {
      const std::size_t length = at + 1 < out.text.size() ? 2 : 1;
      out.text.erase(at, length);
      out.doubtful.erase(out.doubtful.begin() + static_cast<std::ptrdiff_t>(at),
                         out.doubtful.begin() + static_cast<std::ptrdiff_t>(at + length));
      --at;
    }
  }
  if (!out.text.empty() && out.text.back() == ' ') {
    out.text.pop_back();
    out.doubtful.pop_back();
  }
  // Look-alikes only in words that hold a capital, and never as a word's last sign; a lone one
  // is the word "I", as no sign of a clue stands apart from its word.
  for (std::size_t begin = 0; begin < out.text.size();) {
    const std::size_t end = std::min(out.text.find(' ', begin), out.text.size());
    const auto word = std::string_view(out.text).substr(begin, end - begin);
    if (word.size() == 1 && LookAlike(word[0]) == 'I') {
      out.text[begin] = 'I';
      out.doubtful[begin] = true;
    } else if (std::any_of(word.begin(), word.end(), IsCapital)) {
      std::size_t last = end;
      while (last > begin &&
             std::string_view("!?.,:;").find(out.text[last - 1]) != std::string_view::npos) {
        --last;
      }
      for (std::size_t i = begin; i < last; ++i) {
        if (const char capital = LookAlike(out.text[i])) {
          out.text[i] = capital;
          out.doubtful[i] = true;
        }
      }
    }
    begin = end + 1;
  }
  SpaceAfterSigns(out);
  return out;
}

// A line of clue text holds letters, mostly.
bool IsClueText(std::string_view text) {
  std::size_t marks = 0;
  std::size_t letters = 0;
  for (const char c : text) {
    if (c == ' ') continue;
    ++marks;
    if (IsCapital(c)) ++letters;
  }
  return letters >= 2 && 2 * letters >= marks;
}

std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '1' || c == '|' || c == '!' || c == 'I') c = 'l';
    if (c == '5' || c == '$') c = 's';
    if (IsCapital(c)) c = static_cast<char>(c - 'A' + 'a');
    out += c;
  }
  return out;
}

std::string_view Trim(std::string_view word, std::string_view signs) {
  while (!word.empty() && signs.find(word.front()) != std::string_view::npos) {
    word.remove_prefix(1);
  }
  while (!word.empty() && signs.find(word.back()) != std::string_view::npos) word.remove_suffix(1);
  return word;
}

// The capital a lone character of the hint stands for, 0 for none. The hint's letters are
// capitals: a small letter or a sign other than the usual look-alikes is the engine guessing
// (an "i" for an M, a euro sign for a C), and no hint beats a wrong one.
char HintLetter(std::string_view word) {
  const auto core = Trim(word, "\"'.,:;");
  if (core.size() != 1) return 0;
  const char c = core[0];
  return IsCapital(c) ? c : LookAlike(c);
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t begin = 0; begin < line.size();) {
    const std::size_t end = std::min(line.find(' ', begin), line.size());
    if (end > begin) words.push_back(line.substr(begin, end - begin));
    begin = end + 1;
  }
  return words;
}

// How a reading lines up against the pivot: at each of its places the reading's byte there (or
// none), and before each place (and after the last) the bytes the reading has in between.
struct Lined {
  std::vector<int> at;                                       // index into the reading, -1 for none
  std::vector<std::pair<std::size_t, std::size_t>> between;  // [begin, end) of the reading
};

Lined LineUp(std::string_view pivot, std::string_view other) {
  const std::size_t rows = pivot.size() + 1;
  const std::size_t columns = other.size() + 1;
  std::vector<std::size_t> cost(rows * columns);
  for (std::size_t i = 0; i < rows; ++i) cost[i * columns] = i;
  for (std::size_t j = 0; j < columns; ++j) cost[j] = j;
  for (std::size_t i = 1; i < rows; ++i) {
    for (std::size_t j = 1; j < columns; ++j) {
      cost[i * columns + j] =
          std::min({cost[(i - 1) * columns + j] + 1, cost[i * columns + j - 1] + 1,
                    cost[(i - 1) * columns + j - 1] + (pivot[i - 1] != other[j - 1])});
    }
  }
  Lined lined{std::vector<int>(pivot.size(), -1),
              std::vector<std::pair<std::size_t, std::size_t>>(rows)};
  std::size_t i = pivot.size();
  std::size_t j = other.size();
  std::size_t gap_end = j;
  while (i > 0 || j > 0) {
    const std::size_t here = cost[i * columns + j];
    if (i > 0 && j > 0 &&
        here == cost[(i - 1) * columns + j - 1] + (pivot[i - 1] != other[j - 1])) {
      lined.between[i] = {j, gap_end};
      lined.at[i - 1] = static_cast<int>(j - 1);
      --i;
      --j;
      gap_end = j;
    } else if (i > 0 && here == cost[(i - 1) * columns + j] + 1) {
      lined.between[i] = {j, gap_end};
      --i;
      gap_end = j;
    } else {
      --j;
    }
  }
  lined.between[0] = {0, gap_end};
  return lined;
}

// One choice at one place: what it writes, how many readings give it, their surest digit.
struct Choice {
  std::string text;
  std::string confidence;
  int votes = 0;
  char surest = '0';
};

void Count(std::vector<Choice>& choices, const ReadLine& reading, std::size_t begin,
           std::size_t end) {
  const std::string text = reading.text.substr(begin, end - begin);
  const std::string confidence = reading.confidence.substr(begin, end - begin);
  const char surest =
      confidence.empty() ? '0' : *std::min_element(confidence.begin(), confidence.end());
  for (auto& choice : choices) {
    if (choice.text != text) continue;
    ++choice.votes;
    choice.surest = std::max(choice.surest, surest);
    return;
  }
  choices.push_back({text, confidence, 1, surest});
}

const Choice& Winner(const std::vector<Choice>& choices) {
  return *std::max_element(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
    return a.votes != b.votes ? a.votes < b.votes : a.surest < b.surest;
  });
}

}  // namespace

ReadLine VoteLine(const std::vector<ReadLine>& readings) {
  if (readings.empty()) return {};
  // The pivot: the reading nearest all the others; of equals, the first.
  std::size_t pivot = 0;
  std::size_t nearest = SIZE_MAX;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    std::size_t total = 0;
    for (const auto& other : readings) total += EditDistance(readings[i].text, other.text);
    if (total < nearest) {
      nearest = total;
      pivot = i;
    }
  }
  const std::string& base = readings[pivot].text;
  std::vector<std::vector<Choice>> at(base.size());
  std::vector<std::vector<Choice>> between(base.size() + 1);
  for (const auto& reading : readings) {
    const Lined lined = LineUp(base, reading.text);
    for (std::size_t i = 0; i < base.size(); ++i) {
      const int j = lined.at[i];
      const auto begin = static_cast<std::size_t>(j < 0 ? 0 : j);
      Count(at[i], reading, begin, j < 0 ? begin : begin + 1);
    }
    for (std::size_t i = 0; i <= base.size(); ++i) {
      Count(between[i], reading, lined.between[i].first, lined.between[i].second);
    }
  }
  ReadLine voted;
  for (std::size_t i = 0; i <= base.size(); ++i) {
    for (const auto* choice : {&Winner(between[i]), i < base.size() ? &Winner(at[i]) : nullptr}) {
      if (!choice) continue;
      voted.text += choice->text;
      voted.confidence += choice->confidence;
    }
  }
  return voted;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

namespace {

struct LetterCases {
  std::size_t small = 0;
  std::size_t capitals = 0;
};

LetterCases CountCases(std::string_view line) {
  LetterCases counts;
  for (const char c : line) {
    counts.small += IsSmall(c);
    counts.capitals += IsCapital(c);
  }
  return counts;
}

}  // namespace

bool IsHintLine(std::string_view line) {
  const auto [small, capitals] = CountCases(line);
  return small >= 5 && small >= capitals;
}

std::size_t FindHintLine(const std::vector<ReadLine>& lines) {
  bool below_clue = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (below_clue && IsHintLine(lines[i].text)) return i;
    below_clue = below_clue || IsClueText(lines[i].text);
  }
  return lines.size();
}

bool IsPlainLine(std::string_view line) {
  const auto [small, capitals] = CountCases(line);
  // A misread capital of a clue comes out small now and then, on a photo in a line of capitals
  // as often as one in three ("jt'o RDHHC ZV CXGJRPL, Jt'o"), never four in a line with as many
  // as its capitals, nor three in a row after a capital in the line's first word, as a label's
  // word has them ("Last puzzle: WASHINGTON, D.C."); further on, a word of a photo's clue may
  // ("PASKHZNJLEO Basis ZNOY").
  if (small >= 4 && small >= capitals) return true;
  const std::size_t first =
      line.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return first != std::string_view::npos && first + 3 < line.size() && IsCapital(line[first]) &&
         IsSmall(line[first + 1]) && IsSmall(line[first + 2]) && IsSmall(line[first + 3]);
}

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Letters of one size: capitals with a descender (Q, a comma) change a line's height, the
// letters' own height hardly; a heading's type is half again as large or more.
constexpr double kSameSize = 1.3;
// A paragraph's lines, in one type: their letters' heights within this of each other. Tighter
// than kSameSize, as the clue's bold capitals stand only a fifth above a plain line's.
constexpr double kSameType = 1.15;
// Lines of one block stand at most this many letter heights apart; an author line, set to the
// right, further on a tilted photo, where its box's top is its right end's, lower than the clue's.
constexpr double kBlockGap = 1.6;
constexpr double kAuthorGap = 2.5;

std::size_t Capitals(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), IsCapital));
}

int Height(const LineBox& box) {
  return box.letters > 0 ? box.letters : std::max(1, box.bottom - box.top);
}

bool SameBlock(const LineBox& above, const LineBox& below, double same_size,
               double gap = kBlockGap) {
  const int high = std::max(Height(above), Height(below));
  const int low = std::min(Height(above), Height(below));
  if (high > same_size * low) return false;
  if (above == LineBox{} || below == LineBox{}) return true;
  return below.top - above.bottom <= gap * high;
}

// A cryptoquote's author line: a dash (the engine may give a typographic one), then the name.
bool IsAuthorLine(std::string_view text) {
  return text.starts_with('-') || text.starts_with("\u2013") || text.starts_with("\u2014");
}

}  // namespace

// Whether a paragraph's line may go on in the line below: it was full, so no narrower than most of
// the line below, and both start at one left edge. A centred date above the clue is neither.
bool WrapsOnto(const LineBox& above, const LineBox& below) {
  if (above == LineBox{} || below == LineBox{}) return true;
  const int letter = std::max(Height(above), Height(below));
  return std::abs(above.left - below.left) <= letter &&
         10 * (above.right - above.left) >= 8 * (below.right - below.left);
}

// The lines that may be enciphered: clue text, neither plain English nor the rest of a paragraph
// of it in the same type ("Yesterday's Cryptoquip: ..." wrapped onto a line of capitals).
std::vector<bool> EncipheredLines(const std::vector<ReadLine>& lines) {
  std::vector<bool> enciphered(lines.size());
  bool in_prose = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool plain = IsPlainLine(lines[i].text);
    const bool goes_on = in_prose && i > 0 &&
                         SameBlock(lines[i - 1].box, lines[i].box, kSameType) &&
                         WrapsOnto(lines[i - 1].box, lines[i].box);
    enciphered[i] = !plain && !goes_on && IsClueText(FoldLine(lines[i]).text);
    in_prose = (plain && !ParseHint(lines[i].text)) || (goes_on && !enciphered[i]);
  }
  return enciphered;
}

namespace {

struct Block {
  std::vector<std::size_t> lines;
  std::size_t letters = 0;
};

// Every run of enciphered lines in one type size, one under the other, most letters first; of
// equals, the higher.
std::vector<Block> ClueBlocks(const std::vector<ReadLine>& lines) {
  std::vector<Block> blocks;
  const std::vector<bool> enciphered = EncipheredLines(lines);
  for (std::size_t i = 0; i < lines.size();) {
    if (!enciphered[i]) {
      ++i;
      continue;
    }
    Block block{{i}, Capitals(lines[i].text)};
    for (++i; i < lines.size() && enciphered[i] &&
              SameBlock(lines[block.lines.back()].box, lines[i].box, kSameSize,
                        IsAuthorLine(lines[i].text) ? kAuthorGap : kBlockGap);
         ++i) {
      block.lines.push_back(i);
      block.letters += Capitals(lines[i].text);
    }
    blocks.push_back(std::move(block));
  }
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const Block& a, const Block& b) { return a.letters > b.letters; });
  return blocks;
}

int TypeHeight(const std::vector<ReadLine>& lines, const std::vector<std::size_t>& block) {
  int high = 0;
  for (const std::size_t i : block) high = std::max(high, Height(lines[i].box));
  return high;
}

// A heading's type stands half again as large as the clue's or more; yesterday's answer,
// taken for the clue, a fifth smaller than it, on a small photo a third. A heading is one line:
// a block of several may stand larger still than yesterday's answer.
constexpr double kHeadingSize = 1.45;
constexpr double kWrappedRivalSize = 1.75;

// Whether a block may be the clue instead of one in type clue_height high: it holds enough
// letters, and is no heading in larger type.
bool MayBeRival(const std::vector<ReadLine>& lines, const Block& block, int clue_height) {
  const double largest = block.lines.size() > 1 ? kWrappedRivalSize : kHeadingSize;
  return block.letters >= kRivalLetters && TypeHeight(lines, block.lines) <= largest * clue_height;
}

}  // namespace

PuzzlePlace FindPuzzle(const std::vector<ReadLine>& lines) {
  PuzzlePlace place;
  std::vector<Block> blocks = ClueBlocks(lines);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i == 0) {
      place.clue = std::move(blocks[i].lines);
    } else if (MayBeRival(lines, blocks[i], TypeHeight(lines, place.clue))) {
      place.rivals.push_back(std::move(blocks[i].lines));
    }
  }
  // The hint below the clue, else anywhere on the page; one that parses before one that may.
  place.hint = lines.size();
  const std::size_t first = place.clue.empty() ? 0 : place.clue.front();
  std::size_t likely = kNone;
  for (std::size_t pass = 0; pass < 2 && place.hint == lines.size(); ++pass) {
    for (std::size_t i = pass == 0 ? first : 0; i < lines.size(); ++i) {
      if (std::find(place.clue.begin(), place.clue.end(), i) != place.clue.end()) continue;
      if (!IsHintLine(lines[i].text)) continue;
      if (ParseHint(lines[i].text)) {
        place.hint = i;
        break;
      }
      if (likely == kNone && i > first && !place.clue.empty()) likely = i;
    }
  }
  if (place.hint == lines.size() && likely != kNone) place.hint = likely;
  return place;
}

std::optional<PictureHint> ParseHint(std::string_view line) {
  const auto words = Words(line);
  for (std::size_t i = 1; i + 1 < words.size(); ++i) {
    const std::string word = Lower(Trim(words[i], "\"'.,:;"));
    if (word.size() < 5 || EditDistance(word, "equals") > 1) continue;
    const char cipher = HintLetter(words[i - 1]);
    const char plain = HintLetter(words[i + 1]);
    if (cipher != 0 && plain != 0) return PictureHint{cipher, plain};
  }
  return std::nullopt;
}

namespace {

// Of a clue's words of three letters or more (dictionary hits among shorter enciphered words are
// common), how many are dictionary words.
struct WordShare {
  std::size_t words = 0;
  std::size_t dictionary = 0;
};

WordShare Share(std::string_view text, const WordTest& is_word) {
  WordShare share;
  for (const auto word : Words(text)) {
    std::string letters;
    for (const char c : word) {
      if (IsCapital(c)) letters += static_cast<char>(c - 'A' + 'a');
      if (c == '\'') letters += c;
    }
    while (!letters.empty() && letters.back() == '\'') letters.pop_back();
    if (std::count_if(letters.begin(), letters.end(), IsSmall) < 3) continue;
    ++share.words;
    share.dictionary += is_word(letters);
  }
  return share;
}

// Three words in four from the dictionary: plain English, where an enciphered line has one in
// several at most.
bool MostlyDictionary(const WordShare& share, std::size_t at_least) {
  return share.words >= at_least && 4 * share.dictionary >= 3 * share.words;
}

}  // namespace

namespace {

// A clue ends its sentence (".", "!" or "?", a closing quote after it) or in a cryptoquote's
// author line after its dash; one ending otherwise lost its last line or its last words.
bool EndsWhole(std::string_view clue) {
  const std::size_t end = clue.find_last_not_of("\"')");
  if (end != std::string_view::npos &&
      std::string_view(".!?").find(clue[end]) != std::string_view::npos) {
    return true;
  }
  const std::size_t dash = clue.rfind('-');
  return dash != std::string_view::npos && (dash == 0 || clue[dash - 1] == ' ');
}

// The English words of one or two letters that a clue's answer may hold.
bool IsShortWord(std::string_view word) {
  static constexpr std::string_view kShortWords[] = {
      "a",  "i",  "am", "an", "as", "at", "be", "by", "do", "go", "he", "hi", "if", "in", "is",
      "it", "me", "my", "no", "of", "oh", "ok", "on", "or", "ox", "so", "to", "up", "us", "we"};
  return std::find(std::begin(kShortWords), std::end(kShortWords), word) != std::end(kShortWords);
}

}  // namespace

bool SureOfReading(const ClueReading& reading, std::string_view answer, const WordTest& is_common) {
  if (std::find(reading.doubtful.begin(), reading.doubtful.end(), true) != reading.doubtful.end() ||
      !EndsWhole(reading.clue)) {
    return false;
  }
  std::string word;
  for (std::size_t i = 0; i <= answer.size(); ++i) {
    const char c = i < answer.size() ? answer[i] : ' ';
    if (IsCapital(c) || IsSmall(c) || (c == '\'' && !word.empty())) {
      word += IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c;
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80) return false;  // no letter of a dictionary word
    while (!word.empty() && word.back() == '\'') word.pop_back();
    if (!word.empty() && !(word.size() <= 2 ? IsShortWord(word) : is_common(word))) return false;
    word.clear();
  }
  return true;
}

void JoinTakenLines(ClueReading& reading) {
  reading.clue.clear();
  reading.doubtful.clear();
  for (const PageLine& line : reading.lines) {
    if (!line.taken || line.text.empty()) continue;
    if (!reading.clue.empty()) {
      reading.clue += ' ';
      reading.doubtful.push_back(false);
    }
    reading.clue += line.text;
    reading.doubtful.insert(reading.doubtful.end(), line.doubtful.begin(), line.doubtful.end());
  }
}

namespace {

PageLine Folded(const ReadLine& line, bool taken) {
  Marked marked = FoldLine(line);
  return {std::move(marked.text), std::move(marked.doubtful), line.box, taken};
}

// A line of plain English has this many words of three letters or more: an enciphered line's
// end ("COW CS WIR!") may hold two or three that happen to be words.
constexpr std::size_t kEnglishLineWords = 4;

// Plain English at either end of the taken lines is left out.
void LeaveOutEnglishEnds(std::vector<PageLine>& lines, const WordTest& is_word) {
  const auto plain = [&](const PageLine& line) {
    return MostlyDictionary(Share(line.text, is_word), kEnglishLineWords);
  };
  for (auto& line : lines) {
    if (!line.taken) continue;
    if (!plain(line)) break;
    line.taken = false;
  }
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (!line->taken) continue;
    if (!plain(*line)) break;
    line->taken = false;
  }
}

// A clue never ends in a colon: one there is its full stop read with a speck of the paper above
// it. It becomes the stop, marked doubtful: a line lost after a label's colon must not leave
// the answer certain.
void EndWithAStop(std::vector<PageLine>& lines) {
  const auto last =
      std::find_if(lines.rbegin(), lines.rend(), [](const PageLine& line) { return line.taken; });
  if (last == lines.rend() || !last->text.ends_with(':')) return;
  last->text.back() = '.';
  last->doubtful.back() = true;
}

// A photo misreads a clue's word now and then as a label's or as prose, a capital and small
// letters ("BmscQ'F JLPJBWFHLP:", "FyssVOXQQ VQ KGKYR"), and the reader leaves its line out, or
// the lines after it as the rest of such a paragraph. A line directly above or below the taken
// ones in their type, read mostly in capitals, is taken back when its words are not English, as
// a label's or yesterday's answer's are; its letters doubtful, as the misreading may go on in them.
bool LostClueLine(const PageLine& line, bool capitals, const PageLine& taken, bool above,
                  const WordTest& is_word) {
  if (line.taken || !capitals || !IsClueText(line.text) || line.box == LineBox{} ||
      taken.box == LineBox{} ||
      !(above ? SameBlock(line.box, taken.box, kSameType)
              : SameBlock(taken.box, line.box, kSameType))) {
    return false;
  }
  const WordShare share = Share(line.text, is_word);
  return share.words > 0 && 2 * share.dictionary < share.words;
}

void TakeBackLostLines(std::vector<PageLine>& lines, const std::vector<bool>& capitals,
                       const WordTest& is_word) {
  const auto is_taken = [](const PageLine& line) { return line.taken; };
  const auto first =
      static_cast<std::size_t>(std::find_if(lines.begin(), lines.end(), is_taken) - lines.begin());
  if (first == lines.size()) return;
  const auto last = static_cast<std::size_t>(
      lines.rend() - std::find_if(lines.rbegin(), lines.rend(), is_taken) - 1);
  const auto take = [&](std::size_t i) {
    lines[i].taken = true;
    lines[i].doubtful.assign(lines[i].doubtful.size(), true);
  };
  for (std::size_t i = first;
       i > 0 && LostClueLine(lines[i - 1], capitals[i - 1], lines[i], true, is_word); --i) {
    take(i - 1);
  }
  for (std::size_t i = last; i + 1 < lines.size() &&
                             LostClueLine(lines[i + 1], capitals[i + 1], lines[i], false, is_word);
       ++i) {
    take(i + 1);
  }
}

// The lines of one block taken (those of clue text), plain English at its ends left out, lost
// lines taken back, a final colon made the stop, the clue joined. False, and the reading
// left as it was, when a word test finds no clue in what is left: fewer than two words, or mostly
// dictionary words. capitals: which lines were read mostly in capitals.
bool TakeBlock(ClueReading& reading, const std::vector<std::size_t>& block,
               const std::vector<bool>& capitals, const WordTest& is_word) {
  ClueReading taken = reading;
  for (auto& line : taken.lines) line.taken = false;
  for (const std::size_t i : block) taken.lines[i].taken = IsClueText(taken.lines[i].text);
  if (is_word) {
    LeaveOutEnglishEnds(taken.lines, is_word);
    TakeBackLostLines(taken.lines, capitals, is_word);
  }
  EndWithAStop(taken.lines);
  JoinTakenLines(taken);
  if (is_word &&
      (Words(taken.clue).size() < 2 || MostlyDictionary(Share(taken.clue, is_word), 1))) {
    return false;
  }
  reading = std::move(taken);
  return true;
}

// Half the words of a block from the dictionary: yesterday's answer with words a photo split or
// misread ("SCHIZOPHRE NICS OUTNUMBIE R THEIR"), not plain English by the word test; an
// enciphered block has a dictionary word in several at most. A rival then stands before it.
bool HalfEnglish(const std::vector<ReadLine>& block, const WordTest& is_word) {
  if (!is_word) return false;
  WordShare share;
  for (const ReadLine& line : block) {
    const WordShare of_line = Share(FoldLine(line).text, is_word);
    share.words += of_line.words;
    share.dictionary += of_line.dictionary;
  }
  return share.words >= kEnglishLineWords && 2 * share.dictionary >= share.words;
}

// The blocks among the lines left out that may be the clue instead, most letters first.
std::vector<std::vector<std::size_t>> Rivals(const PictureAnswer& answer) {
  std::vector<std::size_t> clue(answer.clue.size());
  std::iota(clue.begin(), clue.end(), 0);
  const int clue_height = TypeHeight(answer.clue, clue);
  std::vector<std::vector<std::size_t>> rivals;
  for (Block& block : ClueBlocks(answer.others)) {
    if (!MayBeRival(answer.others, block, clue_height)) continue;
    for (std::size_t& i : block.lines) i += answer.clue.size();
    rivals.push_back(std::move(block.lines));
  }
  return rivals;
}

}  // namespace

ClueReading ReadClue(const PictureAnswer& answer, const WordTest& is_word) {
  ClueReading reading;
  reading.width = answer.width;
  reading.height = answer.height;
  reading.dropped = answer.dropped;
  // The page's lines top down; where each of the answer's lines (clue, then others) went.
  std::vector<const ReadLine*> read;
  for (const auto& line : answer.clue) read.push_back(&line);
  for (const auto& line : answer.others) read.push_back(&line);
  std::vector<std::size_t> order(read.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return read[a]->box.top < read[b]->box.top;
  });
  std::vector<std::size_t> place(read.size());
  std::vector<bool> capitals;
  for (std::size_t k = 0; k < order.size(); ++k) {
    reading.lines.push_back(Folded(*read[order[k]], false));
    const LetterCases cases = CountCases(read[order[k]]->text);
    capitals.push_back(cases.capitals > cases.small);
    place[order[k]] = k;
  }
  const auto placed = [&](std::vector<std::size_t> block) {
    for (std::size_t& i : block) i = place[i];
    return block;
  };
  // The reader's block, else, when the word test finds plain English there, the first rival
  // that holds none.
  std::vector<std::size_t> clue(answer.clue.size());
  std::iota(clue.begin(), clue.end(), 0);
  const bool clue_taken = TakeBlock(reading, placed(clue), capitals, is_word);
  if (!clue_taken || HalfEnglish(answer.clue, is_word)) {
    bool found = false;
    for (const auto& rival : Rivals(answer)) {
      if ((found = TakeBlock(reading, placed(rival), capitals, is_word))) break;
    }
    if (!found && !clue_taken) JoinTakenLines(reading);
  }
  // A hint that cannot hold for this clue was misread: a letter is never its own.
  if (answer.hint) reading.hint = ParseHint(*answer.hint);
  if (reading.hint && (reading.hint->cipher == reading.hint->plain ||
                       reading.clue.find(reading.hint->cipher) == std::string::npos)) {
    reading.hint.reset();
  }
  return reading;
}

}  // namespace cluewright::picture
