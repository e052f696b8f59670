#pragma once

#include "lexicon_file.h"

// The word data this build's programs use, mapped once.
inline const cluewright::solver::Lexicon& Words() {
  static const cluewright::solver::LexiconFile file(CLUEWRIGHT_LEXICON_FILE);
  return file.lexicon();
}
