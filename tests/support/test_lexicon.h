#pragma once

#include <string>

#include "lexicon_file.h"

namespace cluewright::test {

// The word data this build's programs use, opened once for the whole test program.
inline solver::LexiconOnDemand& TestWords() {
  static solver::LexiconOnDemand words(CLUEWRIGHT_TEST_LEXICON);
  return words;
}

inline const solver::Lexicon& TestLexicon() { return TestWords().Get(); }

}  // namespace cluewright::test
