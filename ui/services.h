#pragma once

#include "app_info.h"
#include "picture_reader.h"
#include "save_target.h"

namespace cluewright::platform {
class HelpViewer;
class Launcher;
class MessageBox;
class Registry;
}  // namespace cluewright::platform

namespace cluewright::ui {

// What the windows take from the program around them. The composition root builds each once;
// the objects referred to outlive every window.
struct Services {
  platform::AppInfo app;
  textfile::SaveTarget save_target;
  platform::MessageBox& message_box;
  platform::HelpViewer& help_viewer;
  platform::Registry& registry;  // where the System Information tool is found
  platform::Launcher& launcher;
  // Reads the clue off a picture in a process of its own.
  picture::PictureReader picture_reader = picture::DefaultPictureReader();
};

}  // namespace cluewright::ui
