#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The puzzle's letters, as both programs and the solver name them: a clue character's cipher
// letter, a guess's plain letter, the words they make and the puzzle that holds them.
namespace cluewright {

inline constexpr int kLetterCount = 26;

// The cipher letter (0 to 25) a clue character stands for, by the code page's upper-casing, or -1.
int CipherLetter(char16_t c);
// Bit i is set when cipher letter i occurs in the clue.
std::uint32_t ClueLetters(std::u16string_view clue);

bool IsApostrophe(char16_t c);
// Whether text[i] is an apostrophe between two letters, which belongs to their word (DON'T).
bool IsApostropheInWord(std::u16string_view text, std::size_t i);

// The plain letter (0 to 25) a guess names: one letter a to z in either case, or -1.
int PlainLetter(std::u16string_view guess);
// What a box gets when a program puts a plain letter there (revealed, a word, the answer): the
// small letter, unless the box holds that letter already in either case, the user's own guess
// kept as typed; nothing then. The window and cluewright-solve's save thus write the same.
std::optional<std::u16string> LetterToPut(std::u16string_view box, int plain);

// A cipher letter and the plain letter it stands for: a hint, a guess, a revealed letter.
struct Hint {
  int cipher = 0;
  int plain = 0;
  friend bool operator==(const Hint&, const Hint&) = default;
};

// Whether a guess may join the known letters: neither of its letters is known already, so a
// hint always wins over a guess.
bool LeavesOpen(std::span<const Hint> known, const Hint& guess);
// The known letters, then each guess that they and the guesses before it leave open.
std::vector<Hint> WithGuesses(std::vector<Hint> known, std::span<const Hint> guesses);

// The clue and the 26 letter texts, A to Z: the puzzle as the save file holds it.
struct PuzzleSnapshot {
  std::u16string clue;
  std::array<std::u16string, kLetterCount> letters;
  friend bool operator==(const PuzzleSnapshot&, const PuzzleSnapshot&) = default;
};

// The boxes of the clue's letters that name a plain letter, as guesses, A to Z. A box left over
// from a Load whose letter the clue lacks takes no part.
std::vector<Hint> GuessesOf(const PuzzleSnapshot& puzzle);
// The same of boxes whose clue's letters are known already (ClueLetters), with no clue to read.
std::vector<Hint> GuessesOf(std::uint32_t clue_letters,
                            const std::array<std::u16string, kLetterCount>& letters);
// Puts each letter into its box by LetterToPut.
void PutLetters(PuzzleSnapshot& puzzle, std::span<const Hint> letters);

// How often each cipher letter occurs in a clue. One pass over the clue, so a clue of a
// megabyte costs one scan per edit.
std::array<std::int64_t, kLetterCount> CountLetters(std::u16string_view clue);

// Guesses that break the puzzle's rules, as marks only: a plain letter guessed for two cipher
// letters, and a letter guessed as itself. Bit j of shared_with: letter j has the same guess.
struct GuessClash {
  std::uint32_t shared_with = 0;
  bool itself = false;
};
// guesses[i] is letter i's guess, empty where the letter takes no part in the solution.
std::array<GuessClash, kLetterCount> FindGuessClashes(
    const std::array<std::u16string_view, kLetterCount>& guesses);

}  // namespace cluewright
