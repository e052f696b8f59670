#pragma once

#include <QTextBrowser>
#include <QWidget>
#include <QtTest>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "help_reader.h"
#include "help_viewer.h"
#include "recording_message_box.h"
#include "temp_folder.h"

// What the help viewer's tests share: a scratch folder for the help files each writes, and a
// caller with a viewer that records its messages, made afresh for every test.
namespace cluewright::test {

// Short limits: every file here is read in milliseconds when it is whole.
inline const helpfile::HelpReader kReader{
    HELP_READER, {.cpu_seconds = 2, .wall_clock = std::chrono::seconds(4)}};

inline QTextBrowser* Browser(QWidget* window) {
  return window->findChild<QTextBrowser*>("helpBrowser");
}

class ViewerScene {
 public:
  explicit ViewerScene(const TempFolder& folder)
      : folder_(folder),
        caller(std::make_unique<QWidget>()),
        viewer(std::make_unique<helpviewer::HelpViewer>(
            std::vector<std::filesystem::path>{folder.path()}, messages_box, kReader)) {
    caller->setObjectName("caller");
    caller->setWindowTitle("Cluewright (not saved)");
  }
  ~ViewerScene() { caller.reset(); }  // takes its help windows with it, before the viewer goes

  QWidget* Open(const QString& file, int context) {
    return viewer->HtmlHelpA(caller.get(), file.toLocal8Bit().constData(),
                             helpviewer::HH_HELP_CONTEXT, static_cast<std::uintptr_t>(context));
  }
  QString InFolder(const QString& name) const {
    return QString::fromStdString(folder_.Path(name.toStdString()));
  }

 private:
  const TempFolder& folder_;

 public:
  RecordingMessageBox messages_box;
  QStringList& messages = messages_box.said;
  std::unique_ptr<QWidget> caller;
  std::unique_ptr<helpviewer::HelpViewer> viewer;
};

}  // namespace cluewright::test
