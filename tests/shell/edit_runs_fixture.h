// The main window over the small lexicon of the run-after-edit checks, with
// colouring and spelling on and no text limit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_switches.h"
#include "pipeline/report_phases.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/edit_runs_check.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/quiet_start.h"

namespace wb::testing_main {

// The report phases registered, colouring and spelling on, no text limit.
inline void ready_for_edit_runs() {
  register_report_phases();
  gl_TEXT_COLORING = 1;
  gl_SPELLING_MODE = 1;
  hBigReRight->set_text_limit(0x7FFFFFF);
}

// The main window started on a copy (in OUT) of the real start folder REAL,
// ready for runs after edits.
inline void start_real_for_edit_runs(const std::filesystem::path& real, const testkit::TempDir& out) {
  register_main_window();
  LifecycleOptions o = testkit::quiet_start(out.path() / "start");
  testkit::copy_start_folder(real, o.startup.start_folder);
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);
  clear_run_phases();
  ready_for_edit_runs();
}

class EditRunsFixture : public MainWindowFixture {
 protected:
  void SetUp() override {
    std::vector<testkit::ListRow> rows;
    for (const std::string& w : edit_lexicon()) rows.push_back({w, "100"});
    d.list("b_bulgarian", rows, {.packed = true});
    MainWindowFixture::SetUp();
    ready_for_edit_runs();
  }
  platform::PaneCore& text_pane() { return *static_cast<platform::PaneCore*>(hBigReRight); }
  Shown now() { return shown(hBigReRight, hBigReLeft); }
};

}  // namespace wb::testing_main
