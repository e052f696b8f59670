#pragma once

#include <memory>

#include "app_info.h"
#include "help_viewer.h"
#include "launcher.h"
#include "lexicon_file.h"
#include "message_box.h"
#include "registry.h"
#include "services.h"
#include "solver_on_demand.h"

namespace cluewright::ui {
class frmCluewright;
}

namespace cluewright::app {

// The running program: its services, built once, and the main window that they are handed to.
class Program {
 public:
  explicit Program(const platform::AppInfo& app);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  const ui::Services& services() const { return services_; }
  ui::frmCluewright& main_window() { return *main_window_; }

 private:
  forms::DesktopMessageBox message_box_;
  helpviewer::HelpViewer help_viewer_;
  platform::Registry registry_;
  platform::ProcessLauncher launcher_;
  solver::LexiconOnDemand words_;
  solver::SolverOnDemand solver_{words_};
  ui::Services services_;
  std::unique_ptr<ui::frmCluewright> main_window_;
};

// Builds the program's services from what it knows of itself and its environment, puts the
// splash on the screen, loads the main window hidden behind it and returns; the event loop does
// the rest, and the splash shows the main window when it closes. The caller keeps the program
// for as long as it runs. Needs a QApplication.
std::unique_ptr<Program> Main(const platform::AppInfo& app);

}  // namespace cluewright::app
