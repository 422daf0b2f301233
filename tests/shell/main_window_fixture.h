// A started program with its main window on the in-memory window host; the
// analysis runs only the phases a test adds.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/quiet_start.h"

namespace wb::testing_main {

// The program started on the test's start folder, its main window made.
inline void start_program(testkit::DataBuilder& d) {
  // Registration precedes the start because the window is already expected to exist when
  // start_wordbench returns: SetUp checks hBig straight after.
  register_main_window();
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1").write_settings();
  std::filesystem::create_directories(d.alt_dir());
  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  start_wordbench(o);
}

// The data builder is new for each test, but both hosts are process-wide defaults, so whatever one
// test leaves in them meets the next.
class MainWindowFixture : public ::testing::Test {
 protected:
  platform::MemoryWindowHost& windows = platform::default_window_host();
  platform::RecordingMessageBoxHost& boxes = platform::default_message_box_host();
  testkit::DataBuilder d;

  void SetUp() override {
    start_program(d);
    // A failed check here leaves only this SetUp; a derived SetUp that called it still runs on,
    // though gtest then skips the test body.
    ASSERT_NE(hBig, 0u);
    ASSERT_NE(hBigReRight, nullptr);
    // Cleared after the start, so phases and boxes left by it don't count in a test.
    clear_run_phases();
    boxes.clear();
  }
  void TearDown() override {
    clear_run_phases();
    reset_main_window_state();
  }
  void type(std::u16string_view text) { hBigReRight->replace_selection(text, true); }
  static void maintainer(bool on) {
    opt[opt_row::REGKEY].int_value = on ? kMaintainerCode : 0;
    // Set for off as well: the row then reads as present with value 0.
    opt[opt_row::REGKEY].found = 1;
  }
  static std::string read_file(const std::filesystem::path& p) {
    // Binary keeps line ends as stored; a file that cannot be opened gives an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace wb::testing_main
