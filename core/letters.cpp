#include "letters.h"

#include <algorithm>

#include "ansi.h"

namespace cluewright {

// Translation compares the upper-cased character with the letter, availability takes the
// upper-cased character's 8-bit code; the code page has the letters' codes for the capitals A to Z
// alone, so both name the same letter.
int CipherLetter(char16_t c) {
  const char16_t upper = platform::AnsiUpper(c);
  return (upper >= u'A' && upper <= u'Z') ? upper - u'A' : -1;
}

std::uint32_t ClueLetters(std::u16string_view clue) {
  std::uint32_t letters = 0;
  for (const char16_t c : clue) {
    if (const int letter = CipherLetter(c); letter >= 0) letters |= 1u << letter;
  }
  return letters;
}

bool IsApostrophe(char16_t c) { return c == u'\'' || c == u'\u2019'; }

bool IsApostropheInWord(std::u16string_view text, std::size_t i) {
  return i > 0 && i + 1 < text.size() && IsApostrophe(text[i]) && CipherLetter(text[i - 1]) >= 0 &&
         CipherLetter(text[i + 1]) >= 0;
}

// A guess is typed, so only a plain a to z counts: no other script's letter is one.
int PlainLetter(std::u16string_view guess) {
  if (guess.size() != 1) return -1;
  const char16_t c = guess.front();
  if (c >= u'a' && c <= u'z') return c - u'a';
  return (c >= u'A' && c <= u'Z') ? c - u'A' : -1;
}

// Small, as the solution shows plain text beside the clue's capitals.
std::optional<std::u16string> LetterToPut(std::u16string_view box, int plain) {
  if (PlainLetter(box) == plain) return std::nullopt;
  return std::u16string(1, static_cast<char16_t>(u'a' + plain));
}

bool LeavesOpen(std::span<const Hint> known, const Hint& guess) {
  return std::none_of(known.begin(), known.end(), [&](const Hint& k) {
    return k.cipher == guess.cipher || k.plain == guess.plain;
  });
}

std::vector<Hint> WithGuesses(std::vector<Hint> known, std::span<const Hint> guesses) {
  for (const Hint& guess : guesses) {
    if (LeavesOpen(known, guess)) known.push_back(guess);
  }
  return known;
}

std::vector<Hint> GuessesOf(const PuzzleSnapshot& puzzle) {
  return GuessesOf(ClueLetters(puzzle.clue), puzzle.letters);
}

std::vector<Hint> GuessesOf(std::uint32_t clue_letters,
                            const std::array<std::u16string, kLetterCount>& letters) {
  std::vector<Hint> guesses;
  for (int i = 0; i < kLetterCount; ++i) {
    if (!(clue_letters >> i & 1)) continue;
    if (const int plain = PlainLetter(letters[i]); plain >= 0) guesses.push_back({i, plain});
  }
  return guesses;
}

void PutLetters(PuzzleSnapshot& puzzle, std::span<const Hint> letters) {
  for (const Hint& letter : letters) {
    std::u16string& box = puzzle.letters.at(letter.cipher);
    if (auto text = LetterToPut(box, letter.plain)) box = std::move(*text);
  }
}

std::array<std::int64_t, kLetterCount> CountLetters(std::u16string_view clue) {
  // Most clues are ASCII: count characters first, apply the letter rule once per character kind.
  std::array<std::int64_t, 0x80> ascii{};
  std::array<std::int64_t, kLetterCount> counts{};
  for (const char16_t c : clue) {
    if (c < 0x80) {
      ++ascii[c];
    } else if (const int letter = CipherLetter(c); letter >= 0) {
      ++counts[letter];
    }
  }
  for (char16_t c = 0; c < 0x80; ++c) {
    if (const int letter = ascii[c] != 0 ? CipherLetter(c) : -1; letter >= 0)
      counts[letter] += ascii[c];
  }
  return counts;
}

std::array<GuessClash, kLetterCount> FindGuessClashes(
    const std::array<std::u16string_view, kLetterCount>& guesses) {
  std::array<std::uint32_t, kLetterCount> guessed_by{};
  for (int i = 0; i < kLetterCount; ++i) {
    if (const int plain = PlainLetter(guesses[i]); plain >= 0) guessed_by[plain] |= 1u << i;
  }
  std::array<GuessClash, kLetterCount> clashes{};
  for (int i = 0; i < kLetterCount; ++i) {
    const int plain = PlainLetter(guesses[i]);
    if (plain < 0) continue;
    clashes[i].shared_with = guessed_by[plain] & ~(1u << i);
    clashes[i].itself = plain == i;
  }
  return clashes;
}

}  // namespace cluewright
