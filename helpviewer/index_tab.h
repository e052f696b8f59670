#pragma once

#include <QUrl>
#include <QWidget>
#include <vector>

#include "sitemap.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace cluewright::helpviewer {

// The keywords of a help file's index: typing filters them, Enter or a double-click opens the
// keyword's topic.
class IndexTab : public QWidget {
  Q_OBJECT
 public:
  // Entries as read from the index file at index_url, which their topics are relative to.
  IndexTab(const std::vector<helpfile::SitemapEntry>& entries, const QUrl& index_url,
           QWidget* parent);

 signals:
  void TopicChosen(const QUrl& topic);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddKeywords(const std::vector<helpfile::SitemapEntry>& entries, const QUrl& index_url,
                   const QString& parent);
  void Filter(const QString& text);
  void Choose(QListWidgetItem* item);

  QLineEdit* filter_;
  QListWidget* keywords_;
};

}  // namespace cluewright::helpviewer
