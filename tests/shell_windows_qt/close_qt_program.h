// The start and end of a test that makes the program's windows on the Qt
// host.
#pragma once

#include <QCoreApplication>
#include <QEvent>

#include <memory>

#include "platform/qt/qt_services.h"
#include "tests/platform_qt/qt_app.h"

#include "base/handle_types.h"
#include "base/window_handles.h"
#include "platform/message_box.h"
#include "platform/qt/qt_window_host.h"
#include "platform/window_host.h"
#include "shell/startup/shell_windows.h"

namespace wb::testing {

// Destroys the main, live-clipboard and dictionary windows and the host,
// with the host's deferred deletions done, and restores the default box
// host. Not end_program: its quit, with no loop running, would make every
// later modal loop of the process return at once.
inline void close_qt_program(std::unique_ptr<platform::QtWindowHost>& host) {
  for (Window* w : {&hBig, &hLive, &hMain})
    if (*w != 0) host->destroy_window(*w);
  hBig = hLive = hMain = 0;
  platform::set_window_host(nullptr);
  host.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::set_message_box_host(nullptr);
}

// The Qt services and window host (offscreen) with a box host that records,
// for the program a test starts; its windows are closed at the end.
struct QtProgram {
  platform::RecordingMessageBoxHost boxes;
  std::unique_ptr<platform::QtWindowHost> host;
  QtProgram() {
    qt_app();
    platform::install_qt_services();
    platform::set_message_box_host(&boxes);
    host = std::make_unique<platform::QtWindowHost>();
    platform::set_window_host(host.get());
  }
  ~QtProgram() { close_qt_program(host); }
  QtProgram(const QtProgram&) = delete;
  QtProgram& operator=(const QtProgram&) = delete;
};

}  // namespace wb::testing
