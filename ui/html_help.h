#pragma once

#include <cstdint>

class QWidget;

namespace cluewright::helpviewer {
class HelpViewer;
}

namespace cluewright::ui {

// The program's link to the help viewer, on behalf of one calling window.
class HtmlHelp {
 public:
  // The viewer and the caller must outlive this link.
  HtmlHelp(helpviewer::HelpViewer& viewer, QWidget& caller) : viewer_(viewer), caller_(caller) {}

  // Asks the viewer for the topic with this number in cluewright.chm, with the caller as its
  // owner. Checks nothing and keeps nothing: what the viewer does is the viewer's.
  void ShowHelp(std::int32_t help_context);

 private:
  helpviewer::HelpViewer& viewer_;
  QWidget& caller_;
};

}  // namespace cluewright::ui
