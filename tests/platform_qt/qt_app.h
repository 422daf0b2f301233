// One QApplication for the Qt tests, on the offscreen platform unless the
// environment names another.
#pragma once

#include <QApplication>
#include <cstdlib>

namespace wb::testing {

inline QApplication& qt_app() {
  static int argc = 1;
  static char name[] = "wb_qt_tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: Qt's own globals go first at exit, and an application
  // object torn down after them crashes.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace wb::testing
