#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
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
  // Makes the index, off the GUI thread; it gives up, with any index, once told to stop.
  using MakeIndex = std::function<SearchIndex(const std::atomic<bool>& stop)>;

  // The index is made on the first search: most users never search.
  SearchTab(MakeIndex make_index, QWidget* parent);
  // An index still being made is told to stop and its result dropped.
  ~SearchTab() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // A hit was chosen: its page, and the words to mark on it.
  void HitChosen(const QUrl& page, const QStringList& words);

 private:
  // Enter in the words: a new search, or the chosen hit of the search already listed.
  void Enter();
  void Run();
  void List();
  void Choose(QListWidgetItem* item);

  MakeIndex make_index_;
  std::optional<SearchIndex> index_;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  bool indexing_ = false;
  QStringList words_;  // those of the search the hits are of
  QString listed_;     // the text that search was run for
  QLineEdit* query_;
  QListWidget* hits_;
  QLabel* status_;
};

}  // namespace cluewright::helpviewer
