#pragma once

#include <QByteArray>
#include <QSize>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <string>

#include "help_file.h"

class QAction;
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
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  void FollowLink(const QUrl& url);

  // Shared: as a child widget the browser outlives the members of the window that owns both.
  std::shared_ptr<const helpfile::HelpFile> file_;
  QUrl base_;  // the page being shown, which relative names inside it start from
};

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

 private:
  void PlaceBeside(const QWidget* caller, bool may_shrink);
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
};

}  // namespace cluewright::helpviewer
