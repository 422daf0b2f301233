// Start options for a program a test starts: no start-up log, and any
// number of copies allowed (no instance socket).
#pragma once

#include <filesystem>

#include "shell/startup/lifecycle.h"

namespace wb::testkit {

inline LifecycleOptions quiet_start(std::filesystem::path start_folder = {}) {
  LifecycleOptions o;
  o.startup.start_folder = std::move(start_folder);
  o.startup.log = nullptr;
  o.single_instance = false;
  return o;
}

}  // namespace wb::testkit
