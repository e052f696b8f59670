#pragma once

#include <memory>

#include "app_info.h"

namespace cluewright::ui {
class frmCluewright;
}

namespace cluewright::app {

// Puts the splash on the screen, loads the main window hidden behind it and returns; the event
// loop does the rest, and the splash shows the main window when it closes. The caller keeps the
// main window for as long as the program runs. Needs a QApplication.
std::unique_ptr<ui::frmCluewright> Main(const platform::AppInfo& app);

}  // namespace cluewright::app
