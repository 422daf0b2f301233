// The start-up over a start folder, without windows, its progress lines
// kept off standard error.
#pragma once

#include <filesystem>

#include "bench/quiet_stderr.h"
#include "shell/startup/startup.h"

namespace wb::bench {

inline StartupReport start_quietly(const std::filesystem::path& start_folder) {
  StartupOptions options;
  options.start_folder = start_folder;
  options.log = nullptr;
  QuietStderr quiet;
  return wordbench_startup(options);
}

}  // namespace wb::bench
