#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace cluewright::test {

// A window's control by its object name; a test has nothing to drive without it, so it stops.
template <typename T>
T* FindControl(const QObject& window, const QString& name) {
  T* found = window.findChild<T*>(name);
  if (found == nullptr) qFatal("no control named %s", qPrintable(name));
  return found;
}

}  // namespace cluewright::test
