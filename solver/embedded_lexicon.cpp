#include "lexicon.h"

// The compiled word data sits in the program's read-only data, so the system maps it in on
// first touch instead of the program reading and parsing a file at every start.
asm(".section .rodata\n"
    ".balign 16\n"
    ".global cluewright_lexicon_begin\n"
    "cluewright_lexicon_begin:\n"
    ".incbin \"" CLUEWRIGHT_LEXICON_PATH
    "\"\n"
    ".global cluewright_lexicon_end\n"
    "cluewright_lexicon_end:\n"
    ".previous\n");

extern "C" const std::byte cluewright_lexicon_begin[];
extern "C" const std::byte cluewright_lexicon_end[];

namespace cluewright::solver {

std::span<const std::byte> Lexicon::EmbeddedData() {
  return {cluewright_lexicon_begin, cluewright_lexicon_end};
}

const Lexicon& Lexicon::Embedded() {
  static const Lexicon lexicon(EmbeddedData());
  return lexicon;
}

}  // namespace cluewright::solver
