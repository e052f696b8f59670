#include "help_window.h"

#include <QAction>
#include <QDesktopServices>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <iterator>
#include <optional>

#include "ansi.h"
#include "help_colours.h"
#include "index_tab.h"
#include "placement.h"
#include "qt_text.h"
#include "search_tab.h"
#include "sitemap.h"

namespace cluewright::helpviewer {
namespace {

constexpr int kUrlRole = Qt::UserRole;

// Help pages carry the code page of their language; UTF-8 only when they say so.
QString DecodeText(const std::string& bytes) {
  std::string head = bytes.substr(0, 1024);
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (head.starts_with("\xEF\xBB\xBF") || head.find("charset=utf-8") != std::string::npos) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  return forms::ToQString(platform::FromAnsi(bytes));
}

QUrl WithoutFragment(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment); }

// Shown for a page the file does not hold, so that a broken link is told, not a blank page.
QString NotFoundPage(const QUrl& url) {
  const QString name = url.scheme() == QLatin1String("chm") ? url.path() : url.toString();
  return QStringLiteral("<html><body><h1>%1</h1><p>%2</p><p><b>%3</b></p></body></html>")
      .arg(QObject::tr("Page not found"),
           QObject::tr("This help file has no page by the name asked for:"), name.toHtmlEscaped());
}

// The sitemap the #SYSTEM table names, else the first stored file with its extension.
std::optional<std::string> FindSitemap(const helpfile::HelpFile& file, const std::string& named,
                                       const char* extension) {
  if (!named.empty()) return "/" + named;
  const auto& objects = file.Objects();
  const auto found = std::find_if(objects.begin(), objects.end(), [extension](const auto& o) {
    return QString::fromStdString(o).endsWith(QLatin1String(extension), Qt::CaseInsensitive);
  });
  if (found == objects.end()) return std::nullopt;
  return *found;
}

void AddEntries(QTreeWidgetItem* parent, QTreeWidget* tree, const QUrl& contents,
                const std::vector<helpfile::SitemapEntry>& entries) {
  for (const helpfile::SitemapEntry& entry : entries) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(
        0, forms::ToQString(platform::FromAnsi(entry.name.empty() ? entry.local : entry.name)));
    if (!entry.local.empty()) item->setData(0, kUrlRole, SitemapTopicUrl(contents, entry.local));
    AddEntries(item, tree, contents, entry.children);
  }
}

bool IsPage(const std::string& name) {
  const QString text = QString::fromStdString(name);
  return text.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
         text.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// The words of every page of the file. A document of its own reads each page, told that every
// resource is empty: it must not load style sheets or pictures, from the file or the disk.
// Runs off the GUI thread, so stop is looked at between pages.
SearchIndex IndexPages(const helpfile::HelpFile& file, const std::atomic<bool>& stop) {
  SearchIndex index;
  for (const std::string& name : file.Objects()) {
    if (stop.load()) return {};
    if (!IsPage(name)) continue;
    QTextDocument page;
    page.setResourceProvider([](const QUrl&) { return QVariant(QByteArray()); });
    page.setHtml(DecodeText(file.Read(name)->substr(0, kMaxIndexedPageBytes)));
    QString title = page.metaInformation(QTextDocument::DocumentTitle).simplified();
    if (title.isEmpty()) title = QString::fromStdString(name);
    index.Add(TopicUrl(name), title, page.toPlainText());
  }
  return index;
}

// What the help should leave in view of the caller, from the most to the least wanted: every box
// the user types or reads in, then the text boxes alone, on the screen.
std::vector<QRect> KeepInView(const QWidget& caller) {
  QRect inputs;
  QRect texts;
  for (const QWidget* box : caller.findChildren<QWidget*>()) {
    if (!box->isVisibleTo(&caller)) continue;
    const bool text = qobject_cast<const QTextEdit*>(box) != nullptr ||
                      qobject_cast<const QPlainTextEdit*>(box) != nullptr;
    const bool line = qobject_cast<const QLineEdit*>(box) != nullptr;
    if (!text && !line) continue;
    const QRect on_screen(box->mapToGlobal(QPoint(0, 0)), box->size());
    inputs |= on_screen;
    if (text) texts |= on_screen;
  }
  if (!texts.isValid()) {
    const QRect frame = caller.frameGeometry();
    texts = QRect(frame.topLeft(), QSize(frame.width(), frame.height() / 2));
  }
  return {inputs.isValid() ? inputs : texts, texts};
}

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

}  // namespace

QUrl TopicUrl(const std::string& topic) {
  const std::size_t hash = topic.find('#');
  QUrl url;
  url.setScheme(QStringLiteral("chm"));
  url.setPath(QString::fromStdString(topic.substr(0, hash)));
  if (hash != std::string::npos) url.setFragment(QString::fromStdString(topic.substr(hash + 1)));
  return url;
}

QUrl SitemapTopicUrl(const QUrl& sitemap, const std::string& local) {
  const std::size_t inside = local.find("::");
  if (inside != std::string::npos) return TopicUrl(local.substr(inside + 2));
  QString relative = forms::ToQString(platform::FromAnsi(local));
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return sitemap.resolved(QUrl(relative));
}

HelpBrowser::HelpBrowser(std::shared_ptr<const helpfile::HelpFile> file, QWidget* parent)
    : QTextBrowser(parent), file_(std::move(file)) {
  setObjectName(QStringLiteral("helpBrowser"));
  setOpenLinks(false);
  document()->setDefaultStyleSheet(PageStyleSheet(palette()));
  connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
  connect(this, &QTextBrowser::sourceChanged, this, [this] { setExtraSelections({}); });
}

// A page shown when the desktop's colours change takes the new ones.
void HelpBrowser::changeEvent(QEvent* event) {
  QTextBrowser::changeEvent(event);
  if (event->type() != QEvent::PaletteChange) return;
  document()->setDefaultStyleSheet(PageStyleSheet(palette()));
  if (source().isValid()) reload();
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  base_ = name;
  QTextBrowser::doSetSource(name, type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  const QUrl url = base_.resolved(name);
  std::optional<std::string> bytes;
  if (url.scheme() == QLatin1String("chm")) bytes = file_->Read(url.path().toStdString());
  if (type == QTextDocument::ImageResource) {
    // Never a null image: for one, Qt's image handler then loads the page's src from disk.
    QImage image;
    if (bytes) image = QImage::fromData(QByteArrayView(bytes->data(), std::ssize(*bytes)));
    if (image.isNull()) {
      image = QImage(1, 1, QImage::Format_ARGB32);
      image.fill(Qt::transparent);
    }
    return image;
  }
  if (!bytes && type == QTextDocument::HtmlResource) return NotFoundPage(url);
  // Empty rather than null: for null, QTextDocument reads file: names from the disk itself.
  if (!bytes) return QByteArray("", 0);
  if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
    return DecodeText(*bytes);
  }
  return QByteArray(bytes->data(), std::ssize(*bytes));
}

void HelpBrowser::Highlight(const QStringList& words) {
  QStringList escaped;
  for (const QString& word : words) escaped << QRegularExpression::escape(word);
  const QRegularExpression wanted(QStringLiteral("\\b(%1)\\b").arg(escaped.join('|')),
                                  QRegularExpression::CaseInsensitiveOption);
  QList<ExtraSelection> marks;
  for (QTextCursor found = document()->find(wanted); !found.isNull();
       found = document()->find(wanted, found)) {
    ExtraSelection mark;
    mark.cursor = found;
    mark.format.setBackground(QColor(255, 236, 112));
    mark.format.setForeground(Qt::black);
    marks << mark;
  }
  setExtraSelections(marks);
  if (!marks.isEmpty()) {
    QTextCursor first = marks.front().cursor;
    first.clearSelection();
    setTextCursor(first);
    ensureCursorVisible();
  }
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

HelpWindow::HelpWindow(QWidget* caller, helpfile::HelpFile file, const QString& file_name,
                       std::shared_ptr<HelpWindowLayout> layout)
    : QWidget(caller, Qt::Window),
      file_(std::make_shared<const helpfile::HelpFile>(std::move(file))),
      layout_(std::move(layout)) {
  setObjectName(QStringLiteral("helpWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  const std::string& title = file_->System().title;
  setWindowTitle(title.empty() ? file_name : forms::ToQString(platform::FromAnsi(title)));

  browser_ = new HelpBrowser(file_, this);
  auto* tools = tools_ = new QToolBar(this);
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back_ = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"));
  back_->setObjectName(QStringLiteral("helpBack"));
  back_->setShortcut(QKeySequence::Back);
  forward_ = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
  forward_->setObjectName(QStringLiteral("helpForward"));
  forward_->setShortcut(QKeySequence::Forward);
  back_->setEnabled(false);
  forward_->setEnabled(false);
  auto* close = new QAction(tr("Close"), this);
  close->setObjectName(QStringLiteral("helpClose"));
  close->setShortcut(Qt::Key_Escape);
  close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(close);
  connect(close, &QAction::triggered, this, &QWidget::close);

  split_ = new QSplitter(this);
  split_->setObjectName(QStringLiteral("helpSplit"));
  split_->addWidget(BuildTabs());
  split_->addWidget(browser_);
  split_->setStretchFactor(1, 1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(tools);
  column->addWidget(split_, 1);

  connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
  connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::MarkContents);
  connect(contents_, &QTreeWidget::currentItemChanged, this, &HelpWindow::OpenContentsItem);

  // The size the user gave the last window is wanted again, as far as the room allows.
  const bool first = !layout_->size.isValid();
  resize(first ? QSize(920, 600) : layout_->size);
  user_split_ = !first && split_->restoreState(layout_->split);
  if (!user_split_) split_->setSizes({280, 640});
  caller_ = caller;
  Place(caller, caller != nullptr ? FrameMargins(*caller) : QMargins());
}

HelpWindow::~HelpWindow() {
  layout_->size = size();
  layout_->split = split_->saveState();
}

QWidget* HelpWindow::BuildTabs() {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("helpTabs"));
  contents_ = new QTreeWidget(tabs_);
  contents_->setObjectName(QStringLiteral("helpContents"));
  contents_->setHeaderHidden(true);
  BuildContents();
  tabs_->addTab(contents_, tr("&Contents"));
  if (QWidget* index = BuildIndex()) tabs_->addTab(index, tr("I&ndex"));
  tabs_->addTab(BuildSearch(), tr("&Search"));
  // In a narrow pane every tab stays in sight, its name shortened, rather than one hidden behind
  // scroll arrows.
  tabs_->setUsesScrollButtons(false);
  tabs_->setElideMode(Qt::ElideRight);
  for (int i = 0; i < tabs_->count(); ++i) {
    tabs_->setTabToolTip(i, QString(tabs_->tabText(i)).remove(QLatin1Char('&')));
  }
  // Alt and a tab's letter goes straight to typing there, as a click on the tab would not.
  connect(tabs_, &QTabWidget::currentChanged, tabs_,
          [this] { tabs_->currentWidget()->setFocus(); });
  return tabs_;
}

QWidget* HelpWindow::BuildIndex() {
  const auto name = FindSitemap(*file_, file_->System().index_file, ".hhk");
  if (!name) return nullptr;
  const auto sitemap = file_->Read(*name);
  if (!sitemap) return nullptr;
  auto* index = new IndexTab(helpfile::ParseSitemap(*sitemap), TopicUrl(*name), tabs_);
  connect(index, &IndexTab::TopicChosen, browser_,
          [this](const QUrl& url) { browser_->setSource(url); });
  return index;
}

QWidget* HelpWindow::BuildSearch() {
  auto* search = new SearchTab(
      [file = file_](const std::atomic<bool>& stop) { return IndexPages(*file, stop); }, tabs_);
  connect(search, &SearchTab::HitChosen, browser_, [this](const QUrl& url, const QStringList& w) {
    browser_->setSource(url);
    browser_->Highlight(w);
  });
  return search;
}

// The page's readable size is the user's on the screen, so it is in the screen's own pixels.
QSize HelpWindow::LeastSize(const QScreen& screen) const {
  const qreal ratio = screen.devicePixelRatio();
  const QSize page(qCeil(kReadablePage.width() / ratio), qCeil(kReadablePage.height() / ratio));
  const int edges = 2 * browser_->frameWidth();
  return page +
         QSize(edges + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + split_->handleWidth(),
               edges + tools_->sizeHint().height());
}

// Clear of the caller where its screen has room, else of what the user works on there, moving
// the caller aside when that makes room.
void HelpWindow::Place(QWidget* caller, const QMargins& frame) {
  if (caller == nullptr || caller->screen() == nullptr) return;
  frame_ = frame;
  const QScreen& screen = *caller->screen();
  // At a fractional scale the frame's edges, in the screen's pixels, round to either side.
  const qreal ratio = screen.devicePixelRatio();
  const int rounding = ratio == std::floor(ratio) ? 0 : 1;
  const QRect area = screen.availableGeometry().adjusted(rounding, rounding, -rounding, -rounding);
  const HelpPlace place = PlaceHelp({.screen = area,
                                     .caller = caller->frameGeometry(),
                                     .keep = KeepInView(*caller),
                                     .wanted = size().grownBy(frame),
                                     .least = LeastSize(screen).grownBy(frame)});
  if (place.caller.topLeft() != caller->frameGeometry().topLeft()) {
    caller->move(place.caller.topLeft());
  }
  const QSize inner = place.help.size().shrunkBy(frame);
  // A split the user chose is theirs, unless the window had to be made narrower for it.
  fit_split_ = !user_split_ || inner.width() < width();
  resize(inner);
  move(place.help.topLeft());
  if (fit_split_) FitSplit();
}

// The contents give way to the page down to a useful width, and are folded away below it.
void HelpWindow::FitSplit() {
  if (screen() == nullptr) return;
  const int total = width() - split_->handleWidth();
  const int room = width() - LeastSize(*screen()).width();
  const QList<int> sizes = split_->sizes();
  if (sizes.size() != 2 || (sizes[0] <= room && sizes[0] + sizes[1] == total)) return;
  const int contents = std::min(sizes[0], room >= kNarrowestContents ? room : 0);
  split_->setSizes({contents, total - contents});
}

// A window gets its frame only once shown: where it differs from the one guessed from the
// caller's, the window is placed again by the real one.
void HelpWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (settle_tries_ == 0) QTimer::singleShot(kSettleStepMs, this, &HelpWindow::Settle);
}

void HelpWindow::Settle() {
  const QMargins real = FrameMargins(*this);
  const bool framed = real != QMargins();
  if (!framed && ++settle_tries_ < kSettleTries) {
    QTimer::singleShot(kSettleStepMs, this, &HelpWindow::Settle);
    return;
  }
  settle_tries_ = kSettleTries;
  if (framed && real != frame_) Place(caller_, real);
  // Laid out only once shown, the split may have given the page's share to the contents.
  if (fit_split_) FitSplit();
}

void HelpWindow::ShowTopic(const std::string& topic) { browser_->setSource(TopicUrl(topic)); }

void HelpWindow::BuildContents() {
  const auto name = FindSitemap(*file_, file_->System().contents_file, ".hhc");
  if (!name) return;
  const auto sitemap = file_->Read(*name);
  if (!sitemap) return;
  AddEntries(nullptr, contents_, TopicUrl(*name), helpfile::ParseSitemap(*sitemap));
  contents_->expandAll();
}

void HelpWindow::MarkContents(const QUrl& source) {
  const QSignalBlocker quiet(contents_);
  for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
    if (WithoutFragment((*it)->data(0, kUrlRole).toUrl()) == WithoutFragment(source)) {
      contents_->setCurrentItem(*it);
      return;
    }
  }
  contents_->setCurrentItem(nullptr);
}

void HelpWindow::OpenContentsItem(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QUrl url = item->data(0, kUrlRole).toUrl();
  if (url.isValid()) browser_->setSource(url);
}

}  // namespace cluewright::helpviewer
