// The windowed program on the Qt form (offscreen) for the main-window
// benchmarks: a page of varied real text and the program started on a
// fixture folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/pane_handles.h"
#include "bench/bench_text.h"
#include "bench/qt_main.h"
#include "platform/qt/qt_window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb::bench {

// The first `words` words (counted at blanks) of varied real text
// (bench_text.h), a paragraph a line, or all of it when the sources hold
// fewer.
inline std::u16string page(long words) { return cp1251::to_utf16(varied_bulgarian_1251(words, "\r")); }

// wordbench started on a fixture folder with room for a million words.
struct QtProgram {
  testkit::DataBuilder d;
  platform::QtWindowHost host;
  QtProgram() {
    platform::set_window_host(&host);
    d.setting("MAX_WORDS_IN_FILE", "1100000").setting("SPELL_CHECKER", "1").write_settings();
    register_main_window();
    LifecycleOptions o;
    o.startup.start_folder = d.start_dir();
    o.startup.log = nullptr;
    o.single_instance = false;
    start_wordbench(o);
  }
};

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

// Copies the start folder `from` into `dir` (the program writes into its
// start folder) and starts wordbench there on the Qt host, its windows
// registered by `register_windows`; false when the folder is missing or
// cannot be copied.
inline bool start_on_copy(const std::filesystem::path& from, const std::filesystem::path& dir,
                          platform::QtWindowHost& host, void (*register_windows)()) {
  std::error_code ec;
  if (from.empty() || !std::filesystem::exists(from / "settings.txt", ec)) return false;
  std::filesystem::copy(from, dir, std::filesystem::copy_options::recursive, ec);
  if (ec) return false;
  platform::set_window_host(&host);
  register_windows();
  LifecycleOptions o;
  o.startup.start_folder = dir;
  o.startup.log = nullptr;
  o.single_instance = false;
  start_wordbench(o);
  return true;
}

// The start folder built from Debian's data: WB_REAL_START_DIR of the
// environment, else the build's.
inline std::filesystem::path real_start_folder() {
  const char* env = std::getenv("WB_REAL_START_DIR");
  return env && *env ? env : WB_REAL_START_DIR;
}

// wordbench with its main window, started on a copy of the real start folder.
struct RealQtProgram {
  testkit::TempDir dir;
  platform::QtWindowHost host;
  bool ready = false;
  RealQtProgram() { ready = start_on_copy(real_start_folder(), dir.path(), host, register_main_window) && hBigReRight; }
};

}  // namespace wb::bench
