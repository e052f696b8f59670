#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace cluewright::helpviewer {

struct SearchHit {
  QUrl page;
  QString title;
  int score;
};

// The words of a help file's pages, for a search that wants every word asked for.
class SearchIndex {
 public:
  // The words of a text as searched: runs of letters and digits, in small letters.
  static QStringList Words(const QString& text);

  void Add(const QUrl& page, const QString& title, const QString& text);
  // The pages holding every word of the query, the most hits first; a word in a page's title
  // counts as several in its text. Ties go by title.
  std::vector<SearchHit> Find(const QString& query) const;

 private:
  struct Page {
    QUrl url;
    QString title;
    QHash<QString, int> counts;
  };
  std::vector<Page> pages_;
};

}  // namespace cluewright::helpviewer
