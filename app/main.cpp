#include <QApplication>

#include "startup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const auto program = cluewright::app::Main(cluewright::platform::CurrentApp());
  return QApplication::exec();
}
