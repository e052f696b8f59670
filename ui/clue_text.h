#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "puzzle_view.h"

namespace cluewright::ui {

// The clue as the window last read it, and how often each cipher letter occurs in it, kept up
// to date edit by edit: reading and counting a clue of thousands of characters again on every
// keystroke would cost more than the rest of the keystroke.
class ClueText {
 public:
  void Reset(std::u16string text);

  // Replaces `removed` characters at `position` by `inserted`. False, with nothing changed, when
  // the edit does not fit the text held; the caller then reads the whole clue again.
  bool Edit(std::size_t position, std::size_t removed, std::u16string_view inserted);

  const std::u16string& Text() const { return text_; }
  const std::array<std::int64_t, kLetterCount>& Counts() const { return counts_; }

 private:
  std::u16string text_;
  std::array<std::int64_t, kLetterCount> counts_{};
};

}  // namespace cluewright::ui
