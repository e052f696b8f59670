#pragma once

#include <string>

#include "app_info.h"
#include "picture_reader.h"
#include "save_target.h"

namespace cluewright::platform {
class Launcher;
class Registry;
}  // namespace cluewright::platform
namespace cluewright::forms {
class MessageBox;
}  // namespace cluewright::forms
namespace cluewright::helpviewer {
class HelpViewer;
}  // namespace cluewright::helpviewer

namespace cluewright::solver {
class SolverOnDemand;
}

namespace cluewright::ui {

// What the windows take from the program around them. The composition root builds each once;
// the objects referred to outlive every window.
struct Services {
  platform::AppInfo app;
  textfile::SaveTarget save_target;
  forms::MessageBox& message_box;
  helpviewer::HelpViewer& help_viewer;
  platform::Registry& registry;  // where the System Information tool is found
  platform::Launcher& launcher;
  solver::SolverOnDemand& solver;  // the hints' one solver, made with its word data on first use
  // False builds the window without its aids to solving (letter counts, marks, hint commands),
  // the baseline a benchmark compares start-up against.
  bool hints = true;
  // Reads the clue off a picture in a process of its own.
  picture::PictureReader picture_reader = picture::DefaultPictureReader();
  // Where the puzzle on screen is kept while it is not saved; empty keeps nothing.
  std::string state_folder{};
};

}  // namespace cluewright::ui
