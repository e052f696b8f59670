#pragma once

#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "help_reader.h"

class QWidget;

namespace cluewright::forms {
class MessageBox;
}  // namespace cluewright::forms

namespace cluewright::helpviewer {

class HelpWindow;
struct HelpWindowLayout;

inline constexpr unsigned HH_HELP_CONTEXT = 15;  // data: the help context number

// Our stand-in for the desktop's HTML Help viewer, with the one command the program uses.
class HelpViewer {
 public:
  // A bare file name is looked for in search_folders, in order; what goes wrong is told through
  // messages. Help files are read by the reader program, in a process of its own.
  HelpViewer(std::vector<std::filesystem::path> search_folders, forms::MessageBox& messages,
             helpfile::HelpReader reader = helpfile::DefaultHelpReader());
  HelpViewer(const HelpViewer&) = delete;
  HelpViewer& operator=(const HelpViewer&) = delete;

  // Shows a topic of a compiled help file in a help window owned by the caller, one window per
  // file. Returns the help window, or null after telling the user what went wrong.
  QWidget* HtmlHelpA(QWidget* caller, const char* file, unsigned command, std::uintptr_t data);

 private:
  QWidget* Show(QWidget* caller, const std::filesystem::path& name,
                const std::filesystem::path& path, std::uint32_t context);
  void Say(QWidget* caller, const QString& text);

  std::vector<std::filesystem::path> search_folders_;
  forms::MessageBox& messages_;
  helpfile::HelpReader reader_;
  // Open help windows by the canonical path of their file.
  std::map<std::filesystem::path, QPointer<HelpWindow>> windows_;
  // Size and split of the help window, kept from one window to the next for the whole run.
  std::shared_ptr<HelpWindowLayout> layout_;
};

// Where the program's help file is looked for: beside the program, then in the installed data
// folder.
std::vector<std::filesystem::path> HelpSearchFolders(const std::filesystem::path& program_folder);

}  // namespace cluewright::helpviewer
