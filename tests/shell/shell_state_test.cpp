// The shell's resets put back the values they own: the start-up's window
// sizing and locale, the satellites' panes, the batch run's flags.
#include <gtest/gtest.h>

#include <vector>

#include "dictionary/info/word_info.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/startup.h"
#include "shell/windows/curation/batch_run_command.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/report_run_copies.h"
#include "shell/windows/satellites/two_panel_window.h"
#include "tests/kit/reset_rows.h"

namespace wb {
namespace {

using testkit::ResetRow;

// A made-up non-null address that stands for a pane. The rows only store it and compare it with
// nullptr; it points to no object and must not be dereferenced.
Pane some_pane() { return reinterpret_cast<Pane>(uintptr_t(0x1000)); }

TEST(ShellState, LifecycleResetPutsBackEveryValue) {
  // A row holds a name, a function that spoils the value and a check for its default. The spoiled
  // value must differ from the default, or a forgotten reset would pass unnoticed.
  const std::vector<ResetRow> rows = {
      {"gl_xSizing", [] { gl_xSizing = 1; }, [] { return gl_xSizing == 0; }},
      {"gl_ySizing", [] { gl_ySizing = 1; }, [] { return gl_ySizing == 0; }},
      {"gl_locale_name", [] { gl_locale_name = "bg_BG.UTF-8"; }, [] { return gl_locale_name.empty(); }},
  };
  testkit::expect_reset_restores(rows, reset_lifecycle_state);
}

TEST(ShellState, WindowResetsPutBackEveryValue) {
  // Not every default is zero: gl_report_run_reuse starts true, so it is spoiled with false, and
  // gl_bigbottom must return from 80 to 24.
  const std::vector<ResetRow> rows = {
      {"gl_report_run_reuse", [] { gl_report_run_reuse = false; }, [] { return gl_report_run_reuse; }},
      {"hTranReLeft", [] { hTranReLeft = some_pane(); }, [] { return hTranReLeft == nullptr; }},
      {"hTranReRight", [] { hTranReRight = some_pane(); }, [] { return hTranReRight == nullptr; }},
      {"gl_bigbottom", [] { gl_bigbottom = 80; }, [] { return gl_bigbottom == 24; }},
      {"gl_BIG_ACTIVE", [] { gl_BIG_ACTIVE = 1; }, [] { return gl_BIG_ACTIVE == 0; }},
      {"gl_SEARCH_IN_C_FROM_LEFT", [] { gl_SEARCH_IN_C_FROM_LEFT = 1; },
       [] { return gl_SEARCH_IN_C_FROM_LEFT == 0; }},
      {"fg_batch_running", [] { fg_batch_running = 1; }, [] { return fg_batch_running == 0; }},
      {"gl_cancel_batch", [] { gl_cancel_batch = 1; }, [] { return gl_cancel_batch == 0; }},
  };
  // The rows mix values from several windows, so both resets run as one step. A failing row shows
  // that neither restored the value, not which of them should have.
  testkit::expect_reset_restores(rows, [] {
    reset_main_window_state();
    reset_dictionary_window_state();
  });
}

}  // namespace
}  // namespace wb
