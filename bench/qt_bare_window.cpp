// The least a Qt Widgets program does to show a window: an application, one
// top-level window with a name, shown, the event loop. Its time from exec
// to the window mapped is the floor under any Qt program's start on the
// same X server; start_outside_bench times it beside wordbench's start.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare Qt window");
  window.resize(800, 600);
  window.show();
  return app.exec();
}
