#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <string>

#include "help_file.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace cluewright::platform::helpviewer {

// "chm:/folder/topic.htm#anchor" for a stored object name with its anchor.
QUrl TopicUrl(const std::string& topic);

// Shows pages of one help file; links, images and style sheets are served from the file and
// from nowhere else. Only web and mail links leave it, to the desktop's handler.
class HelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  HelpBrowser(std::shared_ptr<const HelpFile> file, QWidget* parent);
  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  void FollowLink(const QUrl& url);

  // Shared: as a child widget the browser outlives the members of the window that owns both.
  std::shared_ptr<const HelpFile> file_;
  QUrl base_;  // the page being shown, which relative names inside it start from
};

// The help window of one file: its contents on the side, a page, Back and Forward.
class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  HelpWindow(QWidget* caller, HelpFile file, const QString& file_name);

  const HelpFile& File() const { return *file_; }
  void ShowTopic(const std::string& topic);

 private:
  void PlaceBeside(const QWidget* caller);
  void BuildContents();
  void MarkContents(const QUrl& source);
  void OpenContentsItem(QTreeWidgetItem* item);

  std::shared_ptr<const HelpFile> file_;
  HelpBrowser* browser_;
  QTreeWidget* contents_;
  QAction* back_;
  QAction* forward_;
};

}  // namespace cluewright::platform::helpviewer
