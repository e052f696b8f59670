#include <ostream>

#include "messages.h"
#include "modes.h"

namespace cluewright::cli {

int RunVersion(const Arguments&, Context& context) {
  const platform::AppInfo& app = context.app;
  context.io.out << kName << " (" << app.title << ") " << app.VersionText() << '\n'
                 << app.copyright << '\n'
                 << app.company << '\n';
  return kAnswered;
}

}  // namespace cluewright::cli
