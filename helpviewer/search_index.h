#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstddef>
#include <vector>

namespace cluewright::helpviewer {

struct SearchHit {
  QUrl page;
  QString title;
  int score;
};

// How much of one page the search reads, as HTML bytes and as text: what a page holds past it is
// not found, so that one huge page cannot take the program's memory while it is indexed.
inline constexpr std::size_t kMaxIndexedPageBytes = std::size_t{1} << 20;

// The words of a help file's pages, for a search that wants every word asked for.
class SearchIndex {
 public:
  // The words of a text as searched: runs of letters and digits, in small letters.
  static QStringList Words(const QString& text);

  // Reads at most kMaxIndexedPageBytes characters of the text.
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
