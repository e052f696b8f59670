#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

class QWidget;

// Our stand-in for the platform's HTML Help viewer, with the one command the program uses.
namespace cluewright::platform {

inline constexpr unsigned HH_HELP_CONTEXT = 15;  // data: the help context number

// Shows a topic of a compiled help file in a help window owned by the caller, one window per
// file. A bare file name is looked for beside the program, then in the installed data folder.
// Returns the help window, or null after telling the user what went wrong.
QWidget* HtmlHelpA(QWidget* caller, const char* file, unsigned command, std::uintptr_t data);

}  // namespace cluewright::platform

// Seams for tests.
namespace cluewright::platform::helpviewer {

// While set, the viewer's messages go to it instead of a message box; nullptr shows them again.
void SetMessageRecorder(std::function<void(const QString& text)> recorder);
// Where a bare file name is looked for, in order; empty restores the program's folder and then
// the installed data folder.
void SetSearchFolders(std::vector<std::filesystem::path> folders);

}  // namespace cluewright::platform::helpviewer
