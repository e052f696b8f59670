/*
 * Prints the usage text to standard output and reports success.
 */
#include <ostream>

#include "modes.h"
#include "options.h"

namespace cluewright::cli {

int RunHelp(const Arguments&, Context& context) {
  context.io.out << UsageText();
  return kAnswered;
}

}  // namespace cluewright::cli
