#include "startup.h"

#include <QApplication>
#include <QIcon>

#include "frm_cluewright.h"
#include "frm_splash.h"
#include "program_resources.h"
#include "puzzle_recovery.h"
#include "puzzle_save_target.h"

namespace cluewright::app {
namespace {

void DressApplication(const platform::AppInfo& app) {
  ui::InitProgramResources();
  QIcon icon;
  icon.addFile(QStringLiteral(":/cluewright/icon16.png"));
  icon.addFile(QStringLiteral(":/cluewright/icon32.png"));
  QApplication::setWindowIcon(icon);
  // Message boxes take this as their title. Set as the display name instead, Qt on X11 would
  // append it to every window title ("Cluewright (saved) — Cluewright").
  QApplication::setApplicationName(QString::fromStdString(app.title));
}

}  // namespace

Program::Program(const platform::AppInfo& app)
    : help_viewer_(helpviewer::HelpSearchFolders(app.path), message_box_),
      registry_(platform::MachineRegistry()),
      // The same installed file cluewright-solve maps; found now, opened with the hints' solver
      // on the first hint.
      words_(solver::FindLexiconFile(app.path)),
      services_{app,
                PuzzleSaveTarget(app),
                message_box_,
                help_viewer_,
                registry_,
                launcher_,
                solver_,
                true,
                picture::DefaultPictureReader(),
                PuzzleRecoveryFolder()},
      main_window_(std::make_unique<ui::frmCluewright>(services_)) {}

Program::~Program() = default;

std::unique_ptr<Program> Main(const platform::AppInfo& app) {
  DressApplication(app);
  auto* splash = new ui::frmSplash(app);  // deletes itself when it closes
  splash->show();
  auto program = std::make_unique<Program>(app);
  ui::frmCluewright* window = &program->main_window();
  QObject::connect(splash, &ui::frmSplash::Unloaded, window, [window] {
    window->show();
    window->activateWindow();
  });
  return program;
}

}  // namespace cluewright::app
