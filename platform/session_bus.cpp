/*
 * Checks whether a session bus could be reached, from the cheapest sign to the dearest: a given
 * address, the bus socket, then a dbus-launch program. The places are passed in, so the search
 * itself does not read the environment.
 */
#include "platform/session_bus.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace wb::platform {

namespace fs = std::filesystem;

namespace {

// The file type matters because folders carry execute permission too; errors count as not
// runnable.
bool runnable(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

bool session_bus_findable(const SessionBusPlaces& places) {
  if (places.address) return true;  // even an empty one is libdbus's to judge
  std::error_code ec;
  if (places.runtime_dir && *places.runtime_dir && fs::exists(fs::path(places.runtime_dir) / "bus", ec)) return true;
  if (runnable(places.bin_dir / "dbus-launch")) return true;
  if (!places.path) return false;
  std::string_view rest = places.path;
  // Takes one entry per pass, a last one without a colon included: "/a::/b" tries /a, the current
  // folder and /b.
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // An empty entry is the current folder, as for execvp.
    if (runnable(fs::path(dir.empty() ? std::string_view(".") : dir) / "dbus-launch")) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

SessionBusPlaces session_bus_places() {
  SessionBusPlaces p;
  p.address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  p.runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  p.path = std::getenv("PATH");
  return p;
}

}  // namespace wb::platform
