#include <QApplication>

#include "frm_cluewright.h"
#include "startup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const auto main_window = cluewright::app::Main(cluewright::platform::CurrentApp());
  return QApplication::exec();
}
