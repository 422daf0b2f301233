// The base reset puts back every value it owns, the window and pane handles
// and the run marks among them.
#include "base/base_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "tests/kit/reset_rows.h"

namespace wb {
namespace {

using testkit::ResetRow;

// A made-up non-null address. The test only compares the handle with null and does not dereference
// it, so no pane has to exist.
Pane some_pane() { return reinterpret_cast<Pane>(uintptr_t(0x1000)); }

// Each row pairs a setter that dirties one global with a check for its reset value. The stored
// value must fail the check, or the row would pass even if the reset left that global alone.
TEST(BaseState, ResetPutsBackEveryValue) {
  // Most rows expect zero, empty or null, so they store something else. gl_MACHINE_ON is the
  // reverse: its reset value is 1, so it is dirtied with 0. The exact comparison of the
  // floating-point ratio with 0.0 relies on the reset assigning zero and not computing it. A
  // global added to the reset is covered here only once it has its own row.
  const std::vector<ResetRow> rows = {
      {"gl_big_left_ratio", [] { gl_big_left_ratio = 0.4; }, [] { return gl_big_left_ratio == 0.0; }},
      {"hReplReFind", [] { hReplReFind = some_pane(); }, [] { return hReplReFind == nullptr; }},
      {"hBigColoring", [] { hBigColoring.checked = 1; }, [] { return hBigColoring.checked == 0; }},
      {"gl_corpus_search_on", [] { gl_corpus_search_on = 1; }, [] { return gl_corpus_search_on == 0; }},
      {"gl_dir_customdic", [] { gl_dir_customdic = "custom"; }, [] { return gl_dir_customdic.empty(); }},
      {"gl_dir_wav77", [] { gl_dir_wav77 = "wav77"; }, [] { return gl_dir_wav77.empty(); }},
      {"gl_dir_wav78", [] { gl_dir_wav78 = "wav78"; }, [] { return gl_dir_wav78.empty(); }},
      {"gl_dropped_folder", [] { gl_dropped_folder = "folder"; }, [] { return gl_dropped_folder.empty(); }},
      {"gl_dropped_folderW", [] { gl_dropped_folderW = u"folder"; }, [] { return gl_dropped_folderW.empty(); }},
      {"gl_start_time_text", [] { gl_start_time_text = 12.5; }, [] { return gl_start_time_text == 0; }},
      {"gl_start_time_text3", [] { gl_start_time_text3 = 77; }, [] { return gl_start_time_text3 == 0; }},
      {"gl_search_start", [] { gl_search_start = 9; }, [] { return gl_search_start == 0; }},
      {"gl_word_start", [] { gl_word_start = 4; }, [] { return gl_word_start == 0; }},
      {"gl_log", [] { gl_log = "fixed a word"; }, [] { return gl_log.empty(); }},
      {"gl_log_ct", [] { gl_log_ct = 3; }, [] { return gl_log_ct == 0; }},
      {"gl_log_ct2", [] { gl_log_ct2 = 2; }, [] { return gl_log_ct2 == 0; }},
      {"hMain", [] { hMain = 5; }, [] { return hMain == 0; }},
      {"gl_dropped", [] { gl_dropped = "file.txt"; }, [] { return gl_dropped.empty(); }},
      {"gl_MACHINE_ON", [] { gl_MACHINE_ON = 0; }, [] { return gl_MACHINE_ON == 1; }},
  };
  // The reset is passed as a function and not called here, which leaves its timing between setters
  // and checks to the shared kit.
  testkit::expect_reset_restores(rows, reset_base_state);
}

}  // namespace
}  // namespace wb
