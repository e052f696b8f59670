#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "help_reader.h"
#include "help_viewer.h"
#include "lexicon_file.h"
#include "recording_launcher.h"
#include "recording_message_box.h"
#include "registry.h"
#include "services.h"
#include "solver_on_demand.h"

namespace cluewright::test {

// The services a window under test is given: boxes recorded instead of shown (the help viewer's
// apart from the windows'), help looked up only in the given folders and read by this build's
// reader, a registry in memory that nothing fills, a launcher that starts nothing, and the build's
// word data unless another file is named. The save file lives in program_folder and is never
// redirected.
class WindowServices {
 public:
  explicit WindowServices(const std::string& program_folder,
                          std::vector<std::filesystem::path> help_folders = {},
                          std::filesystem::path word_data = CLUEWRIGHT_TEST_LEXICON)
      : help_viewer(std::move(help_folders), help_messages, helpfile::HelpReader{HELP_READER, {}}),
        words(std::move(word_data)),
        services{App(program_folder),
                 {program_folder + "/Cluewright.sav", ""},
                 messages,
                 help_viewer,
                 registry,
                 launcher,
                 solver} {
    services.state_folder = program_folder + "/state";
  }
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;

  RecordingMessageBox messages;
  RecordingMessageBox help_messages;
  helpviewer::HelpViewer help_viewer;
  platform::Registry registry{[] { return false; }};
  RecordingLauncher launcher;
  solver::LexiconOnDemand words;
  solver::SolverOnDemand solver{words};
  ui::Services services;

 private:
  static platform::AppInfo App(const std::string& program_folder) {
    platform::AppInfo app;
    app.title = "Cluewright";
    app.major = 1;
    app.minor = 2;
    app.copyright = "Copyright (C) 2026 Testers";
    app.path = program_folder;
    return app;
  }
};

}  // namespace cluewright::test
