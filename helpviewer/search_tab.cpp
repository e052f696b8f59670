#include "search_tab.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace cluewright::helpviewer {
namespace {

constexpr int kUrlRole = Qt::UserRole;

}  // namespace

SearchTab::SearchTab(std::function<SearchIndex()> make_index, QWidget* parent)
    : QWidget(parent),
      make_index_(std::move(make_index)),
      query_(new QLineEdit(this)),
      hits_(new QListWidget(this)),
      status_(new QLabel(this)) {
  setObjectName(QStringLiteral("helpSearch"));
  query_->setObjectName(QStringLiteral("helpSearchWords"));
  query_->setClearButtonEnabled(true);
  hits_->setObjectName(QStringLiteral("helpSearchHits"));
  status_->setObjectName(QStringLiteral("helpSearchStatus"));
  status_->setWordWrap(true);
  auto* label = new QLabel(tr("Type the &words to find:"), this);
  label->setBuddy(query_);
  auto* run = new QPushButton(tr("&List Topics"), this);

  auto* column = new QVBoxLayout(this);
  column->addWidget(label);
  column->addWidget(query_);
  column->addWidget(run, 0, Qt::AlignRight);
  column->addWidget(status_);
  column->addWidget(hits_, 1);

  connect(query_, &QLineEdit::returnPressed, this, &SearchTab::Run);
  connect(run, &QPushButton::clicked, this, &SearchTab::Run);
  connect(hits_, &QListWidget::itemActivated, this, &SearchTab::Choose);
  setFocusProxy(query_);
}

void SearchTab::Run() {
  if (!index_) index_ = make_index_();
  hits_->clear();
  words_ = SearchIndex::Words(query_->text());
  if (words_.isEmpty()) {
    status_->clear();
    return;
  }
  for (const SearchHit& hit : index_->Find(query_->text())) {
    auto* item = new QListWidgetItem(hit.title, hits_);
    item->setData(kUrlRole, hit.page);
  }
  const int found = hits_->count();
  status_->setText(found == 0   ? tr("No topic holds all of these words.")
                   : found == 1 ? tr("1 topic found.")
                                : tr("%1 topics found.").arg(found));
  if (hits_->count() > 0) hits_->setCurrentRow(0);
}

void SearchTab::Choose(QListWidgetItem* item) {
  if (item != nullptr) emit HitChosen(item->data(kUrlRole).toUrl(), words_);
}

}  // namespace cluewright::helpviewer
