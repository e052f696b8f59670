/*
 * Answers a help request by reusing the file's window or by reading the file in the background.
 * HtmlHelpA finds the file and shows the topic at once if its window exists; otherwise
 * StartReading hands the read to a worker thread and HtmlHelpA returns null. The worker touches no
 * widget: it queues Finish to the inbox object, and there the window is made or the failure told.
 * reading_ holds at most one read per path, and serial numbers let Finish and Cancel ignore a read
 * that has been replaced.
 */
#include "help_viewer.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "ansi.h"
#include "data_folders.h"
#include "help_window.h"
#include "message_box.h"
#include "qt_text.h"
#include "reader_protocol.h"

namespace cluewright::helpviewer {
namespace {

QString Quoted(const std::filesystem::path& path) {
  return QLatin1Char('"') + QString::fromStdString(path.string()) + QLatin1Char('"');
}

// The error_code overload makes a missing or unreadable path count as no file instead of throwing.
bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Notes each folder it tries in looked_in, so that NotFound can list them. A name that carries a
// folder is tried only there, not in the search folders.
std::optional<std::filesystem::path> Find(const std::filesystem::path& name,
                                          const std::vector<std::filesystem::path>& folders,
                                          std::vector<std::filesystem::path>& looked_in) {
  if (name.has_parent_path()) {
    looked_in.push_back(name.parent_path());
    if (IsFile(name)) return name;
    return std::nullopt;
  }
  for (const auto& folder : folders) {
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

// A read under way: the window that says so, and the thread that reads.
struct HelpViewer::PendingRead {
  ~PendingRead() {
    // Must come before the delete: destroying the loading window emits destroyed, which would call
    // Cancel and erase this entry while it is already being destroyed.
    QObject::disconnect(cancel);
    delete loading.data();
    // The thread is asked to stop and joined here; a read stops within a few milliseconds.
  }

  std::uint64_t serial;
  // Turns null if the calling window is destroyed during the read; Finish checks for that.
  QPointer<QWidget> caller;
  std::filesystem::path name;
  std::uint32_t context;
  QPointer<QWidget> loading;
  QMetaObject::Connection cancel;
  // Declared last, so it is destroyed, and thereby joined, before the other members.
  std::jthread worker;
};

HelpViewer::HelpViewer(std::vector<std::filesystem::path> search_folders,
                       forms::MessageBox& messages, helpfile::HelpReader reader)
    : search_folders_(std::move(search_folders)),
      messages_(messages),
      reader_(std::move(reader)),
      layout_(std::make_shared<HelpWindowLayout>()),
      inbox_(std::make_unique<QObject>()) {}

// Stops and joins the workers while inbox_, which they post to, still exists.
HelpViewer::~HelpViewer() { reading_.clear(); }

void HelpViewer::Say(QWidget* caller, const QString& text) {
  messages_.Show(caller, QObject::tr("HTML Help"), text, forms::MessageBox::Icon::kWarning);
}

QWidget* HelpViewer::ShowTopic(HelpWindow& window, const std::filesystem::path& path,
                               std::uint32_t context) {
  const auto topic = window.File().TopicForContext(context);
  if (!topic) {
    // The number is shown signed: context 0xFFFFFFFF reads as -1.
    Say(window.parentWidget(),
        QObject::tr("The help file %1 has no topic for help context number %2.")
            .arg(Quoted(path))
            .arg(static_cast<std::int32_t>(context)));
    return nullptr;
  }
  window.ShowTopic(*topic);
  window.show();
  window.raise();
  window.activateWindow();
  // HtmlHelpA clears shown_ on each call, so it is set only once a topic is on show, which after a
  // read is later than that call's return.
  shown_ = &window;
  return &window;
}

void HelpViewer::StartReading(QWidget* caller, const std::filesystem::path& name,
                              const std::filesystem::path& path, std::uint32_t context) {
  reading_.erase(path);  // asked again: the read under way is cancelled
  auto pending = std::make_unique<PendingRead>();
  pending->serial = ++serial_;
  pending->caller = caller;
  pending->name = name;
  pending->context = context;

  auto* loading = new QWidget(caller, Qt::Window);
  loading->setObjectName(QStringLiteral("helpLoading"));
  // Closing must delete the window, since its destroyed signal is what cancels the read; Cancel,
  // Escape and the title bar all end there.
  loading->setAttribute(Qt::WA_DeleteOnClose);
  loading->setWindowTitle(QObject::tr("HTML Help"));
  auto* column = new QVBoxLayout(loading);
  column->addWidget(
      new QLabel(QObject::tr("Reading the help file %1...").arg(Quoted(name)), loading));
  auto* stop = new QPushButton(QObject::tr("Cancel"), loading);
  column->addWidget(stop, 0, Qt::AlignRight);
  QObject::connect(stop, &QPushButton::clicked, loading, &QWidget::close);
  auto* escape = new QAction(loading);
  escape->setShortcut(Qt::Key_Escape);
  loading->addAction(escape);
  QObject::connect(escape, &QAction::triggered, loading, &QWidget::close);
  // Shown only when the read takes long enough to be noticed.
  QTimer::singleShot(300, loading, [loading] { loading->show(); });
  pending->loading = loading;
  pending->cancel =
      QObject::connect(loading, &QObject::destroyed, inbox_.get(),
                       [this, path, serial = pending->serial] { Cancel(path, serial); });

  // The worker gets its own copies of the reader, path and serial, and uses this only to pass it
  // on to Finish.
  pending->worker = std::jthread([this, reader = reader_, path, serial = pending->serial,
                                  inbox = inbox_.get()](std::stop_token stop_token) {
    auto read =
        std::make_shared<helpfile::ReadResult>(helpfile::ReadHelpFile(reader, path, stop_token));
    // A cancelled read posts nothing. A stop that comes just after this check is caught by the
    // serial check in Finish.
    if (stop_token.stop_requested()) return;
    // Queued, so Finish runs from the event loop of inbox's thread: even a read that ends at once
    // finds its entry, stored below before control returns there.
    QMetaObject::invokeMethod(
        inbox, [this, path, serial, read] { Finish(path, serial, read); }, Qt::QueuedConnection);
  });
  reading_[path] = std::move(pending);
}

// Also runs when the caller's destruction takes the loading window with it.
void HelpViewer::Cancel(const std::filesystem::path& path, std::uint64_t serial) {
  const auto found = reading_.find(path);
  if (found == reading_.end() || found->second->serial != serial) return;
  found->second->loading = nullptr;  // going already
  reading_.erase(found);
}

// The window of the file read, made and showing the context's topic, or what went wrong told.
void HelpViewer::Finish(const std::filesystem::path& path, std::uint64_t serial,
                        std::shared_ptr<helpfile::ReadResult> read) {
  // If a file is asked for twice, the result of serial 1 may arrive when the entry already holds
  // serial 2; it is dropped here.
  const auto found = reading_.find(path);
  if (found == reading_.end() || found->second->serial != serial) return;
  std::unique_ptr<PendingRead> done = std::move(found->second);
  reading_.erase(found);
  QWidget* caller = done->caller;
  const std::uint32_t context = done->context;
  const std::filesystem::path name = done->name;
  // A slow read showed its window and took the focus; the window that asked gets it back.
  const bool loading_was_active = done->loading && done->loading->isActiveWindow();
  // Deletes the loading window and joins the worker, so all that is needed from the entry is
  // copied out above.
  done.reset();
  if (caller == nullptr) return;
  if (loading_was_active) caller->activateWindow();

  // Failures with a cause worth naming are told ahead of the general message for a read that gave
  // no file.
  if (read->failure == helpfile::ReadFailure::kNotStarted) {
    Say(caller, QObject::tr("Cannot read the help file %1: the help reader %2 cannot be run.")
                    .arg(Quoted(path), Quoted(reader_.program)));
    return;
  }
  if (read->failure == helpfile::ReadFailure::kTooBig) {
    // The limits shown are the reader's own caps: 64 << 20 bytes gives 64 MB, with 16384 objects.
    Say(caller, QObject::tr("The help file %1 is too big: the help viewer reads at most %2 MB "
                            "of topics and pictures, and %3 objects.")
                    .arg(Quoted(path))
                    .arg(helpfile::kMaxHelpBytes >> 20)
                    .arg(helpfile::kMaxHelpObjects));
    return;
  }
  if (!read->file) {
    Say(caller, QObject::tr("The help file %1 is damaged or not a help file.").arg(Quoted(path)));
    return;
  }
  // The file is not ours: whatever it makes fail is told, not thrown into the event loop.
  try {
    // Checked before the window is made, so an unknown context number leaves no empty window
    // behind.
    if (!read->file->TopicForContext(context)) {
      Say(caller, QObject::tr("The help file %1 has no topic for help context number %2.")
                      .arg(Quoted(path))
                      .arg(static_cast<std::int32_t>(context)));
      return;
    }
    // The pointer turns null when the window is destroyed, and the next request then reads the
    // file afresh.
    QPointer<HelpWindow>& window = windows_[path];
    window = new HelpWindow(caller, std::move(*read->file), QString::fromStdString(name.string()),
                            layout_);
    ShowTopic(*window, path, context);
  } catch (const std::exception& failure) {
    Say(caller, QObject::tr("Cannot show the help file %1: %2")
                    .arg(Quoted(path), QString::fromLocal8Bit(failure.what())));
  }
}

QWidget* HelpViewer::HtmlHelpA(QWidget* caller, const char* file, unsigned command,
                               std::uintptr_t data) {
  shown_ = nullptr;
  if (command != HH_HELP_CONTEXT) return nullptr;
  const std::filesystem::path name(
      forms::ToQString(platform::FromAnsi(file ? file : "")).toStdString());
  std::vector<std::filesystem::path> looked_in;
  // An empty name is not searched for, so looked_in stays empty and the message lists no folder.
  const auto found = name.empty() ? std::nullopt : Find(name, search_folders_, looked_in);
  if (!found) {
    Say(caller, NotFound(name, looked_in));
    return nullptr;
  }
  std::error_code error;
  // Different spellings of a path, or a symbolic link, lead to one key and so to one window and
  // one read. If that fails, the path as found is the key.
  auto path = std::filesystem::canonical(*found, error);
  if (error) path = *found;

  const auto context = static_cast<std::uint32_t>(data);
  // For a path not seen before the subscript adds a null entry, which counts as no window, just as
  // a destroyed window's entry does.
  if (HelpWindow* window = windows_[path]) {
    reading_.erase(path);
    return ShowTopic(*window, path, context);
  }
  StartReading(caller, name, path, context);
  return nullptr;
}

}  // namespace cluewright::helpviewer
