#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cluewright::picture {

// The clue as it reads with one capital of a look-alike pair (I and J, O and Q...) put for the
// other at every place the other stands, for each pair whose letter put by stands at most twice
// and whose letter put in stands too. One letter misread where it stands alone leaves a clue as
// consistent as the true one, which the solver may be as sure of: when it is sure of one of these
// readings too, and of another answer, the picture cannot tell which was printed.
std::vector<std::string> LookAlikeReadings(std::string_view clue);

// Whether no look-alike reading of the clue has a better answer than this one: better_answer
// gives the solver's answer to a reading when it is certain of it and likes it more than this
// one, and an empty one otherwise. (Merging two letters of a clue read right leaves the solver
// sure of some worse answer often enough: only a better one tells of a misread letter.)
bool NoLookAlikeRival(std::string_view clue, std::string_view answer,
                      const std::function<std::string(const std::string&)>& better_answer);

}  // namespace cluewright::picture
