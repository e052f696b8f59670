/*
 * Splits each answer at spaces and compares it with the first answer position by position,
 * ignoring case.
 */
#include "answer_choices.h"

#include <QList>
#include <algorithm>

namespace cluewright::ui {

QStringList MarkDifferingWords(const QStringList& answers) {
  QList<QStringList> words;
  for (const QString& answer : answers) words << answer.split(u' ');
  if (words.isEmpty()) return {};
  const QStringList& likeliest = words.front();
  // A position past the end of either answer counts as different, so the extra words of a longer
  // answer are marked.
  const auto same = [&](const QStringList& answer, qsizetype j) {
    return j < answer.size() && j < likeliest.size() &&
           answer[j].compare(likeliest[j], Qt::CaseInsensitive) == 0;
  };
  QStringList marked;
  for (const QStringList& answer : words) {
    // Told by address, not by text, so a later answer with the same words is still compared as an
    // other.
    const bool first = &answer == &likeliest;
    QStringList out;
    for (qsizetype j = 0; j < answer.size(); ++j) {
      const bool differs =
          first ? std::any_of(words.begin(), words.end(),
                              [&](const QStringList& other) { return !same(other, j); })
                : !same(answer, j);
      const QString word = answer[j].toHtmlEscaped();
      out << (differs ? QStringLiteral("<b><u>%1</u></b>").arg(word) : word);
    }
    marked << out.join(u' ');
  }
  return marked;
}

}  // namespace cluewright::ui
