#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "search_index.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace cluewright::helpviewer {

// Finds the pages that hold every word typed, when Enter is pressed, and lists them ranked.
class SearchTab : public QWidget {
  Q_OBJECT
 public:
  // The index is made on the first search: most users never search.
  SearchTab(std::function<SearchIndex()> make_index, QWidget* parent);

 signals:
  // A hit was chosen: its page, and the words to mark on it.
  void HitChosen(const QUrl& page, const QStringList& words);

 private:
  void Run();
  void Choose(QListWidgetItem* item);

  std::function<SearchIndex()> make_index_;
  std::optional<SearchIndex> index_;
  QStringList words_;  // those of the search the hits are of
  QLineEdit* query_;
  QListWidget* hits_;
  QLabel* status_;
};

}  // namespace cluewright::helpviewer
