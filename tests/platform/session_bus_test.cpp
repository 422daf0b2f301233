/*
 * Checks session_bus_findable against a table of set-ups, each built in its own temporary folder.
 * A case says which of the address, the socket in the runtime folder and the dbus-launch program
 * exist; the loop creates those, points SessionBusPlaces at them and compares the answer.
 */
#include "platform/session_bus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/temp_folder.h"

namespace fs = std::filesystem;
using namespace wb::platform;
using wb::platform_test::TempFolder;

namespace {

// Where the bus would be found, each place made only where a case asks.
TEST(SessionBusTest, FoundOnlyWhereLibdbusWouldFindOrStartOne) {
  struct Case {
    const char* what;
    // Null means no address is given, which differs from an empty one: the empty one still counts
    // as found.
    const char* address;
    bool runtime_socket;
    bool launcher_in_bin;
    int launcher_on_path;  // 0: none; 1, 2: in that PATH folder
    bool launcher_runnable;
    bool found;
  };
  const Case cases[] = {
      {"nothing anywhere", nullptr, false, false, 0, true, false},
      {"an address", "unix:path=/nowhere", false, false, 0, true, true},
      {"an empty address", "", false, false, 0, true, true},
      {"the user's bus socket", nullptr, true, false, 0, true, true},
      {"dbus-launch beside libdbus", nullptr, false, true, 0, true, true},
      {"dbus-launch in the second PATH folder", nullptr, false, false, 2, true, true},
      {"dbus-launch on the PATH but not runnable", nullptr, false, false, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder t;
    // All four folders exist in each case, so the answer depends on the files in them.
    for (const char* dir : {"run", "bin", "path1", "path2"}) fs::create_directories(t / dir);
    if (c.runtime_socket) t.write("run/bus", "");
    auto launcher = [&](const std::string& dir) {
      // The script would fail if run, yet the bus counts as findable: being there and runnable is
      // what matters.
      t.write(dir + "/dbus-launch", "#!/bin/sh\nexit 1\n");
      fs::permissions(t / (dir + "/dbus-launch"), c.launcher_runnable ? fs::perms::owner_all : fs::perms::owner_read);
    };
    if (c.launcher_in_bin) launcher("bin");
    if (c.launcher_on_path) launcher("path" + std::to_string(c.launcher_on_path));
    // Named strings, so that the c_str() pointers below stay valid during the check.
    const std::string run = (t / "run").string();
    const std::string path = (t / "path1").string() + ":" + (t / "path2").string();
    SessionBusPlaces places;
    places.address = c.address;
    places.runtime_dir = run.c_str();
    places.path = path.c_str();
    places.bin_dir = t / "bin";
    EXPECT_EQ(session_bus_findable(places), c.found);
  }
}

}  // namespace
