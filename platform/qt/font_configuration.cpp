// The font configuration read beside the application's start. The font
// library is the one Qt is linked with: its entry is looked up, not linked.
#include <thread>

#include "platform/qt/qt_services.h"
#include "platform/shared_library.h"
#include "platform/start_trace.h"

namespace wb::platform {

namespace {

struct ConfigurationRead {
  std::thread thread;
  // A program that ends before its first dialog still waits for the read.
  ~ConfigurationRead() { await(); }
  void await() {
    if (thread.joinable()) thread.join();
  }
};

ConfigurationRead& read() {
  static ConfigurationRead r;
  return r;
}

}  // namespace

void begin_font_configuration() {
  if (read().thread.joinable()) return;
  static SharedLibrary fonts("libfontconfig.so.1");
  int (*init)() = nullptr;
  fonts.bind("FcInit", init);
  if (init == nullptr) return;
  read().thread = std::thread(init);
}

void await_font_configuration() {
  if (!read().thread.joinable()) return;
  read().await();
  trace_start("font configuration awaited");
}

}  // namespace wb::platform
