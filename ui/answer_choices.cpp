#include "answer_choices.h"

#include <QList>
#include <algorithm>

namespace cluewright::ui {

QStringList MarkDifferingWords(const QStringList& answers) {
  QList<QStringList> words;
  qsizetype most = 0;
  for (const QString& answer : answers) {
    words << answer.split(u' ');
    most = std::max(most, words.back().size());
  }
  QList<bool> differs(most, false);
  for (qsizetype j = 0; j < most; ++j) {
    for (const QStringList& answer : words) {
      if (j >= answer.size() ||
          answer[j].compare(words.front().value(j), Qt::CaseInsensitive) != 0) {
        differs[j] = true;
      }
    }
  }
  QStringList marked;
  for (const QStringList& answer : words) {
    QStringList out;
    for (qsizetype j = 0; j < answer.size(); ++j) {
      const QString word = answer[j].toHtmlEscaped();
      out << (differs[j] ? QStringLiteral("<b><u>%1</u></b>").arg(word) : word);
    }
    marked << out.join(u' ');
  }
  return marked;
}

}  // namespace cluewright::ui
