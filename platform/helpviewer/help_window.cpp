/*
 * Shows one compiled help file in a window, with a contents tree beside the page and Back and
 * Forward above. Topics travel as chm: URLs, which TopicUrl builds and HelpBrowser::loadResource
 * turns back into object names to read from the shared HelpFile. Tree and page follow each other:
 * picking an entry sets the browser's source, and the browser's sourceChanged marks the matching
 * entry, with the tree's signals blocked so that the circle ends there.
 */
#include "help_window.h"

#include <QAction>
#include <QDesktopServices>
#include <QImage>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

#include "ansi.h"
#include "sitemap.h"

namespace cluewright::platform::helpviewer {
namespace {

// Where a contents item keeps its topic URL, in column 0; a heading without a topic has none.
constexpr int kUrlRole = Qt::UserRole;

// Help pages carry the code page of their language; UTF-8 only when they say so.
QString DecodeText(const std::string& bytes) {
  // Only the first 1024 bytes are searched, lower-cased so that "charset=UTF-8" matches too; a
  // declaration further down goes unseen.
  std::string head = bytes.substr(0, 1024);
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (head.starts_with("\xEF\xBB\xBF") || head.find("charset=utf-8") != std::string::npos) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  return QString::fromStdU16String(FromAnsi(bytes));
}

QUrl WithoutFragment(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment); }

// Shown for a page the file does not hold, so that a broken link is told, not a blank page.
QString NotFoundPage(const QUrl& url) {
  const QString name = url.scheme() == QLatin1String("chm") ? url.path() : url.toString();
  // The name comes from a link in the help file, so it is escaped. All places are filled in one
  // pass, so a "%2" inside the name is not replaced in turn.
  return QStringLiteral("<html><body><h1>%1</h1><p>%2</p><p><b>%3</b></p></body></html>")
      .arg(QObject::tr("Page not found"),
           QObject::tr("This help file has no page by the name asked for:"), name.toHtmlEscaped());
}

// A contents entry names its topic relative to the contents file, or as "file.chm::/topic".
QUrl ContentsTopicUrl(const QUrl& contents, const std::string& local) {
  // "help.chm::/a/b.htm" gives "/a/b.htm"; the file named before "::" is ignored, and the topic is
  // looked up in this one.
  const std::size_t inside = local.find("::");
  if (inside != std::string::npos) return TopicUrl(local.substr(inside + 2));
  QString relative = QString::fromStdU16String(FromAnsi(local));
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // With contents at "chm:/toc/main.hhc", "pages\a.htm" becomes "chm:/toc/pages/a.htm".
  return contents.resolved(QUrl(relative));
}

// A null parent puts the entries at the top level of the tree; children recurse under their own
// item. The tree owns the items.
void AddEntries(QTreeWidgetItem* parent, QTreeWidget* tree, const QUrl& contents,
                const std::vector<SitemapEntry>& entries) {
  for (const SitemapEntry& entry : entries) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(
        0, QString::fromStdU16String(FromAnsi(entry.name.empty() ? entry.local : entry.name)));
    if (!entry.local.empty()) item->setData(0, kUrlRole, ContentsTopicUrl(contents, entry.local));
    AddEntries(item, tree, contents, entry.children);
  }
}

}  // namespace

QUrl TopicUrl(const std::string& topic) {
  // "/a.htm#x" gives the path "/a.htm" and the fragment "x". The parts are set one by one rather
  // than parsed as a URL, so a "?" or "%" in a stored name stays part of the path.
  const std::size_t hash = topic.find('#');
  QUrl url;
  url.setScheme(QStringLiteral("chm"));
  url.setPath(QString::fromStdString(topic.substr(0, hash)));
  if (hash != std::string::npos) url.setFragment(QString::fromStdString(topic.substr(hash + 1)));
  return url;
}

HelpBrowser::HelpBrowser(std::shared_ptr<const HelpFile> file, QWidget* parent)
    : QTextBrowser(parent), file_(std::move(file)) {
  setObjectName(QStringLiteral("helpBrowser"));
  // Clicks then only emit anchorClicked, which leaves it to FollowLink to decide where a link may
  // go.
  setOpenLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  // Set before the base class loads the page, because that load asks loadResource for names
  // relative to it.
  base_ = name;
  QTextBrowser::doSetSource(name, type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  const QUrl url = base_.resolved(name);
  std::optional<std::string> bytes;
  // Any other scheme leaves bytes empty and is answered like an object the file lacks.
  if (url.scheme() == QLatin1String("chm")) bytes = file_->Read(url.path().toStdString());
  if (type == QTextDocument::ImageResource) {
    // Never a null image: for one, Qt's image handler then loads the page's src from disk.
    QImage image;
    if (bytes) image = QImage::fromData(QByteArrayView(bytes->data(), std::ssize(*bytes)));
    if (image.isNull()) {
      // Both a missing object and bytes that do not decode as an image end up as one transparent
      // pixel.
      image = QImage(1, 1, QImage::Format_ARGB32);
      image.fill(Qt::transparent);
    }
    return image;
  }
  if (!bytes && type == QTextDocument::HtmlResource) return NotFoundPage(url);
  // Empty rather than null: for null, QTextDocument reads file: names from the disk itself.
  if (!bytes) return QByteArray("", 0);
  // Handed over as text already decoded, so Qt does not pick an encoding for the bytes itself.
  if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
    return DecodeText(*bytes);
  }
  return QByteArray(bytes->data(), std::ssize(*bytes));
}

void HelpBrowser::FollowLink(const QUrl& url) {
  const QString scheme = url.scheme();
  if (scheme == QLatin1String("chm")) {
    setSource(url);
  } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
    QDesktopServices::openUrl(url);
  } else if (scheme == QLatin1String("mailto")) {
    // The address only: a query can ask the mail program to attach a file of this computer.
    QDesktopServices::openUrl(url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment));
  }
  // Any other scheme would start whatever the desktop runs for it: a help page may not.
}

HelpWindow::HelpWindow(QWidget* caller, HelpFile file, const QString& file_name)
    : QWidget(caller, Qt::Window), file_(std::make_shared<const HelpFile>(std::move(file))) {
  setObjectName(QStringLiteral("helpWindow"));
  // Closing the window destroys it, so a pointer to it is good only until then.
  setAttribute(Qt::WA_DeleteOnClose);
  const std::string& title = file_->System().title;
  setWindowTitle(title.empty() ? file_name : QString::fromStdU16String(FromAnsi(title)));
  resize(920, 600);
  // After the resize, since the placement is worked out from the window's size.
  PlaceBeside(caller);

  browser_ = new HelpBrowser(file_, this);
  contents_ = new QTreeWidget(this);
  contents_->setObjectName(QStringLiteral("helpContents"));
  contents_->setHeaderHidden(true);

  auto* tools = new QToolBar(this);
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back_ = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"));
  back_->setObjectName(QStringLiteral("helpBack"));
  back_->setShortcut(QKeySequence::Back);
  forward_ = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
  forward_->setObjectName(QStringLiteral("helpForward"));
  forward_->setShortcut(QKeySequence::Forward);
  // A new window has no history; the browser's signals connected below switch the two actions from
  // here on.
  back_->setEnabled(false);
  forward_->setEnabled(false);

  auto* split = new QSplitter(this);
  split->addWidget(contents_);
  split->addWidget(browser_);
  split->setStretchFactor(1, 1);
  split->setSizes({280, 640});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools);
  layout->addWidget(split, 1);

  connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
  connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::MarkContents);
  connect(contents_, &QTreeWidget::currentItemChanged, this, &HelpWindow::OpenContentsItem);
  BuildContents();
}

// Near the caller, so it does not open in a far corner, but kept on the caller's screen.
void HelpWindow::PlaceBeside(const QWidget* caller) {
  if (caller == nullptr || caller->screen() == nullptr) return;
  const QRect screen = caller->screen()->availableGeometry();
  QRect place(caller->frameGeometry().topLeft() + QPoint(48, 48), size());
  // Right and bottom are corrected first, left and top last, so a window larger than the screen
  // still shows its top left corner. For a screen of 0 to 1919 and a caller at x 1500, the left
  // edge starts at 1548 and the right at 2467, which moves them to 1000 and 1919.
  place.moveRight(std::min(place.right(), screen.right()));
  place.moveBottom(std::min(place.bottom(), screen.bottom()));
  place.moveLeft(std::max(place.left(), screen.left()));
  place.moveTop(std::max(place.top(), screen.top()));
  move(place.topLeft());
}

void HelpWindow::ShowTopic(const std::string& topic) { browser_->setSource(TopicUrl(topic)); }

void HelpWindow::BuildContents() {
  std::string name = "/" + file_->System().contents_file;
  // The file names no contents, so the first stored object ending in ".hhc" serves. Without one,
  // or when it cannot be read, the tree stays empty and pages can still be shown.
  if (name == "/") {
    const auto& objects = file_->Objects();
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [](const std::string& o) { return o.ends_with(".hhc"); });
    if (found == objects.end()) return;
    name = *found;
  }
  const auto sitemap = file_->Read(name);
  if (!sitemap) return;
  AddEntries(nullptr, contents_, TopicUrl(name), ParseSitemap(*sitemap));
  contents_->expandAll();
}

void HelpWindow::MarkContents(const QUrl& source) {
  // Otherwise marking an entry would call OpenContentsItem and load that entry's own URL: a link
  // to "/a.htm#x" would jump back to the top of "/a.htm".
  const QSignalBlocker quiet(contents_);
  for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
    // Anchors are left out, so any place on a page marks its entry; of several entries for one
    // page, the first in tree order is marked.
    if (WithoutFragment((*it)->data(0, kUrlRole).toUrl()) == WithoutFragment(source)) {
      contents_->setCurrentItem(*it);
      return;
    }
  }
  // A page outside the contents clears the mark rather than leaving it on the page before.
  contents_->setCurrentItem(nullptr);
}

void HelpWindow::OpenContentsItem(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QUrl url = item->data(0, kUrlRole).toUrl();
  // A heading without a topic yields an invalid URL, and the page stays as it is.
  if (url.isValid()) browser_->setSource(url);
}

}  // namespace cluewright::platform::helpviewer
