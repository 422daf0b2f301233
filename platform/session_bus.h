// Whether a session bus can be found for this process the way libdbus looks
// for one: the address in DBUS_SESSION_BUS_ADDRESS, else the user's bus
// socket ($XDG_RUNTIME_DIR/bus), else dbus-launch (in /usr/bin or on the
// PATH), which libdbus starts in a fork of the process to find or start a
// bus. Without any of them that fork can only fail; it still copies the
// process and leaves every page it had to be copied again on its next write.
#pragma once

#include <filesystem>

namespace wb::platform {

struct SessionBusPlaces {
  const char* address = nullptr;      // DBUS_SESSION_BUS_ADDRESS
  const char* runtime_dir = nullptr;  // XDG_RUNTIME_DIR
  const char* path = nullptr;         // PATH
  std::filesystem::path bin_dir = "/usr/bin";
};

bool session_bus_findable(const SessionBusPlaces& places);

// The places of this process.
SessionBusPlaces session_bus_places();

}  // namespace wb::platform
