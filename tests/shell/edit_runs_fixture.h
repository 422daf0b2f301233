// The main window over the small lexicon of the run-after-edit checks, with
// colouring and spelling on and no text limit.
#pragma once

#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_switches.h"
#include "pipeline/report_phases.h"
#include "platform/rich_pane.h"
#include "tests/shell/edit_runs_check.h"
#include "tests/shell/main_window_fixture.h"

namespace wb::testing_main {

class EditRunsFixture : public MainWindowFixture {
 protected:
  void SetUp() override {
    std::vector<testkit::ListRow> rows;
    for (const std::string& w : edit_lexicon()) rows.push_back({w, "100"});
    d.list("b_bulgarian", rows, {.packed = true});
    MainWindowFixture::SetUp();
    register_report_phases();
    gl_TEXT_COLORING = 1;
    gl_SPELLING_MODE = 1;
    hBigReRight->set_text_limit(0x7FFFFFF);
  }
  platform::PaneCore& text_pane() { return *static_cast<platform::PaneCore*>(hBigReRight); }
  Shown now() { return shown(hBigReRight, hBigReLeft); }
};

}  // namespace wb::testing_main
