#pragma once

#include "app_info.h"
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
};

}  // namespace cluewright::ui
