#include "modes.h"

#include <string_view>

namespace cluewright::cli {
namespace {

// The modes that take the nudge and save options run only once those go together
// (CheckNudgeOptions); a picture is read before, as its clue stands for one typed.
enum class When { kAtOnce, kOnceTheOptionsGoTogether };

struct Mode {
  std::string_view name;
  bool (*wanted)(const Arguments&);
  When when;
  int (*run)(const Arguments&, Context&);
};

// The first wanted one runs. --from-image reads the picture and runs the table again with its
// clue, as if typed; the window's own picture dialog fills the clue box the same way.
constexpr Mode kModes[] = {
    {"help", [](const Arguments& a) { return a.help; }, When::kAtOnce, RunHelp},
    {"version", [](const Arguments& a) { return a.version; }, When::kAtOnce, RunVersion},
    {"show-clue", [](const Arguments& a) { return a.show_clue; }, When::kAtOnce, RunShowClue},
    {"from-image", [](const Arguments& a) { return !a.image.empty(); }, When::kAtOnce,
     RunFromImage},
    {"batch", [](const Arguments& a) { return !a.batch.empty(); }, When::kOnceTheOptionsGoTogether,
     RunBatch},
    {"pattern", [](const Arguments& a) { return a.pattern.has_value(); },
     When::kOnceTheOptionsGoTogether, RunPattern},
    {"check", [](const Arguments& a) { return a.check; }, When::kOnceTheOptionsGoTogether,
     RunCheck},
    {"reveal", [](const Arguments& a) { return a.reveal.has_value(); },
     When::kOnceTheOptionsGoTogether, RunReveal},
    {"solve", [](const Arguments&) { return true; }, When::kOnceTheOptionsGoTogether, RunSolve},
};

}  // namespace

int RunMode(const Arguments& args, Context& context) {
  for (const Mode& mode : kModes) {
    if (!mode.wanted(args)) continue;
    if (mode.when == When::kOnceTheOptionsGoTogether) CheckNudgeOptions(args);
    return mode.run(args, context);
  }
  return kBadUsage;  // never: solving is always wanted
}

}  // namespace cluewright::cli
