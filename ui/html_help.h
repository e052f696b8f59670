#pragma once

#include <cstdint>

// The program's link to the help viewer.
namespace cluewright::HtmlHelp {

// Asks the viewer for the topic with this number in cluewright.chm, with the main window as
// the caller. Checks nothing and keeps nothing: what the viewer does is the viewer's.
void ShowHelp(std::int32_t help_context);

}  // namespace cluewright::HtmlHelp
