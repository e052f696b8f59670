#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "help_reader.h"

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

  ~HelpViewer();

  // Shows a topic of a compiled help file in a help window owned by the caller, one window per
  // file. A file not open yet is read on a thread of its own, with a small window that says so;
  // closing that window, or asking for the same file again, cancels the read. Returns the help
  // window when it is open already, else null: what goes wrong is told when it is known.
  QWidget* HtmlHelpA(QWidget* caller, const char* file, unsigned command, std::uintptr_t data);

  // Whether a help file is being read.
  bool Reading() const { return !reading_.empty(); }
  // The help window the last request showed, once its file was read; null if it showed none.
  QWidget* Shown() const { return shown_; }

 private:
  struct PendingRead;

  QWidget* ShowTopic(HelpWindow& window, const std::filesystem::path& path, std::uint32_t context);
  void StartReading(QWidget* caller, const std::filesystem::path& name,
                    const std::filesystem::path& path, std::uint32_t context);
  void Finish(const std::filesystem::path& path, std::uint64_t serial,
              std::shared_ptr<helpfile::ReadResult> read);
  void Cancel(const std::filesystem::path& path, std::uint64_t serial);
  void Say(QWidget* caller, const QString& text);

  std::vector<std::filesystem::path> search_folders_;
  forms::MessageBox& messages_;
  helpfile::HelpReader reader_;
  // Open help windows by the canonical path of their file.
  std::map<std::filesystem::path, QPointer<HelpWindow>> windows_;
  // Size and split of the help window, kept from one window to the next for the whole run.
  std::shared_ptr<HelpWindowLayout> layout_;
  QPointer<QWidget> shown_;
  // Takes the reads' results on the GUI thread; declared before reading_, so it outlives them.
  std::unique_ptr<QObject> inbox_;
  std::map<std::filesystem::path, std::unique_ptr<PendingRead>> reading_;
  std::uint64_t serial_ = 0;
};

// Where the program's help file is looked for: beside the program, then in the installed data
// folder.
std::vector<std::filesystem::path> HelpSearchFolders(const std::filesystem::path& program_folder);

}  // namespace cluewright::helpviewer
