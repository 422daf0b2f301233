// The windowed program on the Qt form (offscreen) for the main-window
// benchmarks: a page of varied real text and the program started on a
// fixture folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_text.h"
#include "bench/qt_main.h"
#include "platform/qt/qt_window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main_window.h"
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

// wordbench started on a copy of the real start folder (the program writes
// into its start folder).
struct RealQtProgram {
  testkit::TempDir dir;
  platform::QtWindowHost host;
  bool ready = false;
  RealQtProgram() {
    const char* env = std::getenv("WB_REAL_START_DIR");
    const std::filesystem::path from = env && *env ? env : WB_REAL_START_DIR;
    std::error_code ec;
    if (from.empty() || !std::filesystem::exists(from / "settings.txt", ec)) return;
    std::filesystem::copy(from, dir.path(), std::filesystem::copy_options::recursive, ec);
    if (ec) return;
    platform::set_window_host(&host);
    register_main_window();
    LifecycleOptions o;
    o.startup.start_folder = dir.path();
    o.startup.log = nullptr;
    o.single_instance = false;
    start_wordbench(o);
    ready = hBigReRight != nullptr;
  }
};

}  // namespace wb::bench
