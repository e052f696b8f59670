#include <QApplication>
#include <cstdlib>

#include "frm_cluewright.h"
#include "startup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const auto program = cluewright::app::Main(cluewright::platform::CurrentApp());
  const int status = QApplication::exec();
  // A solve cannot be stopped halfway, and one on damaged word data may never end: the program
  // ends without waiting for it. Exit and closing the window have kept the puzzle already.
  if (program->main_window().Solving()) std::_Exit(status);
  return status;
}
