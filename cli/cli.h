#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace cluewright::solver {
class LexiconOnDemand;
}
namespace cluewright::picture {
struct PictureReader;
}

namespace cluewright::cli {

enum ExitStatus { kAnswered = 0, kNoAnswer = 1, kBadUsage = 2, kUnreadable = 3 };

struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool err_is_terminal = false;  // a progress bar only then
};

// The whole program behind main(): arguments without the program name, and the word data,
// which main finds and which is opened only when something is solved. Pictures given with
// --from-image go to the picture reader, the installed one unless another is handed in.
int Run(std::span<const std::string_view> args, Streams streams, solver::LexiconOnDemand& words,
        const picture::PictureReader* pictures = nullptr);

}  // namespace cluewright::cli
