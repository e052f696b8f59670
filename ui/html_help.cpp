/*
 * Opens cluewright.chm at a numbered topic by passing the request to the help viewer, whose result
 * is dropped.
 */
#include "html_help.h"

#include <string>

#include "ansi.h"
#include "help_viewer.h"

namespace cluewright::ui {

void HtmlHelp::ShowHelp(std::int32_t help_context) {
  const std::string file = platform::ToAnsi(u"cluewright.chm");
  static_cast<void>(viewer_.HtmlHelpA(&caller_, file.c_str(), helpviewer::HH_HELP_CONTEXT,
                                      static_cast<std::uintptr_t>(help_context)));
}

}  // namespace cluewright::ui
