#include "html_help.h"

#include <QApplication>
#include <QWidget>
#include <string>

#include "ansi.h"
#include "help_viewer.h"

namespace cluewright::HtmlHelp {
namespace {

constexpr char16_t kHelpFile[] = u"cluewright.chm";

QWidget* MainWindowHandle() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("frmCluewright")) return widget;
  }
  return nullptr;
}

}  // namespace

void ShowHelp(std::int32_t help_context) {
  const std::string file = platform::ToAnsi(kHelpFile);
  static_cast<void>(platform::HtmlHelpA(MainWindowHandle(), file.c_str(), platform::HH_HELP_CONTEXT,
                                        static_cast<std::uintptr_t>(help_context)));
}

}  // namespace cluewright::HtmlHelp
