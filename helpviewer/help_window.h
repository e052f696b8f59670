#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <string>

#include "help_file.h"

class QAction;
class QScreen;
class QToolBar;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace cluewright::helpviewer {

// "chm:/folder/topic.htm#anchor" for a stored object name with its anchor.
QUrl TopicUrl(const std::string& topic);
// A contents or index entry's topic: relative to the sitemap file, or "file.chm::/topic".
QUrl SitemapTopicUrl(const QUrl& sitemap, const std::string& local);

// What a help window leaves for the next one of the run: its size and where its split was.
struct HelpWindowLayout {
  QSize size;
  QByteArray split;
};

// Shows pages of one help file; links, images and style sheets are served from the file and
// from nowhere else. Only web and mail links leave it, to the desktop's handler.
class HelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  HelpBrowser(std::shared_ptr<const helpfile::HelpFile> file, QWidget* parent);
  QVariant loadResource(int type, const QUrl& name) override;
  // Marks every whole-word occurrence of the words on the page shown, until another is shown.
  void Highlight(const QStringList& words);

 protected:
  void changeEvent(QEvent* event) override;
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  void FollowLink(const QUrl& url);

  // Shared: as a child widget the browser outlives the members of the window that owns both.
  std::shared_ptr<const helpfile::HelpFile> file_;
  QUrl base_;  // the page being shown, which relative names inside it start from
};

// The smallest page the user can read, in the screen's pixels.
inline constexpr QSize kReadablePage{480, 300};

// The help window of one file: its contents on the side, a page, Back and Forward.
class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  // The layout is the one the last window of the run left; this one leaves its own there.
  HelpWindow(QWidget* caller, helpfile::HelpFile file, const QString& file_name,
             std::shared_ptr<HelpWindowLayout> layout);
  ~HelpWindow() override;

  const helpfile::HelpFile& File() const { return *file_; }
  void ShowTopic(const std::string& topic);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static constexpr int kSettleStepMs = 50;
  static constexpr int kSettleTries = 20;
  static constexpr int kNarrowestContents = 120;

  QSize LeastSize(const QScreen& screen) const;
  void Place(QWidget* caller, const QMargins& frame);
  void FitSplit();
  void Settle();
  QWidget* BuildTabs();
  void BuildContents();
  QWidget* BuildIndex();
  QWidget* BuildSearch();
  void MarkContents(const QUrl& source);
  void OpenContentsItem(QTreeWidgetItem* item);

  std::shared_ptr<const helpfile::HelpFile> file_;
  std::shared_ptr<HelpWindowLayout> layout_;
  HelpBrowser* browser_;
  QTabWidget* tabs_;
  QTreeWidget* contents_;
  QSplitter* split_;
  QAction* back_;
  QAction* forward_;
  QToolBar* tools_;
  QPointer<QWidget> caller_;
  QMargins frame_;  // the frame the window was last placed with
  int settle_tries_ = 0;
  bool user_split_ = false;
  bool fit_split_ = false;
};

}  // namespace cluewright::helpviewer
