/*
 * Opens a help file at the topic for a context number. A request passes through finding the file,
 * reducing its path to one canonical form, reading it unless its window is still open, and looking
 * up the topic. A failure on the way ends in a message to the user and a null result. Windows are
 * remembered by path, so a second request for the same file reuses the first one's window.
 */
#include "help_viewer.h"

#include <exception>
#include <optional>

#include "ansi.h"
#include "data_folders.h"
#include "help_window.h"
#include "message_box.h"

namespace cluewright::helpviewer {
namespace {

QString Quoted(const std::filesystem::path& path) {
  return QLatin1Char('"') + QString::fromStdString(path.string()) + QLatin1Char('"');
}

// The error_code overload does not throw, so a path that cannot be examined counts as no file.
bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::optional<std::filesystem::path> Find(const std::filesystem::path& name,
                                          const std::vector<std::filesystem::path>& folders,
                                          std::vector<std::filesystem::path>& looked_in) {
  // A name with a folder part is tried as given and the search folders are skipped: "help/a.chm"
  // is taken from the current directory.
  if (name.has_parent_path()) {
    looked_in.push_back(name.parent_path());
    if (IsFile(name)) return name;
    return std::nullopt;
  }
  for (const auto& folder : folders) {
    // Noted before the test, so that the failure message can list the folders tried, in order.
    looked_in.push_back(folder);
    if (IsFile(folder / name)) return folder / name;
  }
  return std::nullopt;
}

QString NotFound(const std::filesystem::path& name,
                 const std::vector<std::filesystem::path>& looked_in) {
  QString text = QObject::tr("Cannot find the help file %1.\n\nIt is in none of these folders:")
                     .arg(Quoted(name));
  for (const auto& folder : looked_in) text += QLatin1Char('\n') + Quoted(folder);
  return text;
}

}  // namespace

std::vector<std::filesystem::path> HelpSearchFolders(const std::filesystem::path& program_folder) {
  return platform::ProgramDataFolders(program_folder);
}

HelpViewer::HelpViewer(std::vector<std::filesystem::path> search_folders,
                       forms::MessageBox& messages, helpfile::HelpReader reader)
    : search_folders_(std::move(search_folders)),
      messages_(messages),
      reader_(std::move(reader)),
      layout_(std::make_shared<HelpWindowLayout>()) {}

void HelpViewer::Say(QWidget* caller, const QString& text) {
  messages_.Show(caller, QObject::tr("HTML Help"), text, forms::MessageBox::Icon::kWarning);
}

// The window of the file at path, made if there is none yet, showing the context's topic.
QWidget* HelpViewer::Show(QWidget* caller, const std::filesystem::path& name,
                          const std::filesystem::path& path, std::uint32_t context) {
  // A first request adds a null entry here. The QPointer also turns null when its window is
  // destroyed, which closing does, so the file is then read again.
  QPointer<HelpWindow>& window = windows_[path];
  std::optional<helpfile::HelpFile> opened;
  if (!window) {
    helpfile::ReadResult read = helpfile::ReadHelpFile(reader_, path);
    if (read.failure == helpfile::ReadFailure::kNotStarted) {
      // Both texts go into one arg call, so a "%2" inside the path is not taken for a placeholder.
      Say(caller, QObject::tr("Cannot read the help file %1: the help reader %2 cannot be run.")
                      .arg(Quoted(path), Quoted(reader_.program)));
      return nullptr;
    }
    if (!read.file) {
      Say(caller, QObject::tr("The help file %1 is damaged or not a help file.").arg(Quoted(path)));
      return nullptr;
    }
    opened = std::move(read.file);
  }
  // Looked up before any window is made, so an unknown context number leaves no empty window
  // behind.
  const auto topic = (window ? window->File() : *opened).TopicForContext(context);
  if (!topic) {
    // Shown as signed: 4294967295 reads as -1.
    Say(caller, QObject::tr("The help file %1 has no topic for help context number %2.")
                    .arg(Quoted(path))
                    .arg(static_cast<std::int32_t>(context)));
    return nullptr;
  }
  if (!window) {
    // The caller becomes the parent, so the window is destroyed with it at the latest.
    window =
        new HelpWindow(caller, std::move(*opened), QString::fromStdString(name.string()), layout_);
  }
  window->ShowTopic(*topic);
  // A reused window may be hidden behind others, so showing it alone would not bring it to the
  // front.
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

QWidget* HelpViewer::HtmlHelpA(QWidget* caller, const char* file, unsigned command,
                               std::uintptr_t data) {
  if (command != HH_HELP_CONTEXT) return nullptr;
  // A null file becomes an empty name, which skips the search and is reported as not found with no
  // folders listed.
  const std::filesystem::path name(
      QString::fromStdU16String(platform::FromAnsi(file ? file : "")).toStdString());
  std::vector<std::filesystem::path> looked_in;
  const auto found = name.empty() ? std::nullopt : Find(name, search_folders_, looked_in);
  if (!found) {
    Say(caller, NotFound(name, looked_in));
    return nullptr;
  }
  std::error_code error;
  // Different spellings of a path and symbolic links lead to one key, and so to one window. If
  // resolving fails, the path as found serves as the key.
  auto path = std::filesystem::canonical(*found, error);
  if (error) path = *found;

  // The file is not ours: whatever it makes fail is told, not thrown into the caller's code.
  try {
    // Only the low 32 bits of data make up the context number.
    return Show(caller, name, path, static_cast<std::uint32_t>(data));
  } catch (const std::exception& failure) {
    Say(caller, QObject::tr("Cannot show the help file %1: %2")
                    .arg(Quoted(path), QString::fromLocal8Bit(failure.what())));
    return nullptr;
  }
}

}  // namespace cluewright::helpviewer
