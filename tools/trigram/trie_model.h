#pragma once

#include "grams.h"
#include "lexicon.h"

namespace cluewright::trigram_tool {

// Reads a trigram model in the sphinx "trie" binary format (Debian's pocketsphinx-en-us ships
// one) into the lexicon's word ids; n-grams of words the lexicon lacks are dropped. Throws
// std::runtime_error on a file that is not one.
Grams ReadTrieModel(const char* path, const solver::Lexicon& lexicon);

}  // namespace cluewright::trigram_tool
