#include "startup.h"

#include <QApplication>
#include <QIcon>

#include "frm_cluewright.h"
#include "frm_splash.h"

static void InitProgramResources() { Q_INIT_RESOURCE(cluewright); }

namespace cluewright::app {

std::unique_ptr<ui::frmCluewright> Main(const platform::AppInfo& app) {
  InitProgramResources();
  QIcon icon;
  icon.addFile(QStringLiteral(":/cluewright/icon16.png"));
  icon.addFile(QStringLiteral(":/cluewright/icon32.png"));
  QApplication::setWindowIcon(icon);
  // Message boxes take this as their title. Set as the display name instead, Qt on X11 would
  // append it to every window title ("Cluewright (saved) — Cluewright").
  QApplication::setApplicationName(QString::fromStdString(app.title));

  auto* splash = new ui::frmSplash(app);  // deletes itself when it closes
  splash->show();
  auto main = std::make_unique<ui::frmCluewright>(app);
  QObject::connect(splash, &ui::frmSplash::Unloaded, main.get(), [window = main.get()] {
    window->show();
    window->activateWindow();
  });
  return main;
}

}  // namespace cluewright::app
