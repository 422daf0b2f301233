// The session bus for the accessibility bridge that the first widget
// starts: the bridge connects on the main thread and waits for the
// connection. Qt keeps the connection it makes first, so one made on a
// thread of its own from the program's start is found made (or nearly).
// Where no bus can be found, the bus is named as disabled first, so
// nothing forks to look for one; the failed connection is kept alike.
#include <QDBusConnection>
#include <QThread>
#include <cstdlib>
#include <thread>

#include "platform/qt/qt_services.h"
#include "platform/session_bus.h"

namespace wb::platform {

namespace {

struct Connecting {
  std::thread thread;
  ~Connecting() {
    if (thread.joinable()) thread.join();
  }
};

}  // namespace

void begin_session_bus() {
  static Connecting connecting;
  if (connecting.thread.joinable()) return;
  if (!session_bus_findable(session_bus_places())) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  // Qt's main thread is this one, whichever thread reaches Qt first.
  (void)QThread::currentThread();
  connecting.thread = std::thread([] { (void)QDBusConnection::sessionBus(); });
}

}  // namespace wb::platform
