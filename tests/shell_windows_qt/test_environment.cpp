// Every test starts from the start state of the libraries linked here.
#include "tests/kit/state_reset.h"

#include "base/base_state.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/text/dictionary_text_state.h"
#include "dictionary/vocab/test_cycle.h"
#include "foundation/foundation_state.h"
#include "morphology/morphology_state.h"
#include "pipeline/pipeline_state.h"
#include "platform/platform_state.h"
#include "shell/files/shell_files_state.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/satellites/char_table.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/satellites/scanned_pages.h"
#include "shell/windows/satellites/settings_window.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/vocab/vocab_test_window.h"
#include "stress/stress_state.h"

// Hands the test kit one function that puts global state back, going from the windows through
// start-up, pipeline and dictionary state down to the foundation, base and platform layers. The
// lambda captures nothing, so what a fixture owns, such as its window host, stays the fixture's to
// release.
WB_TEST_STATE_RESET([] {
  wb::reset_test_window_state();
  wb::reset_test_cycle_state();
  wb::reset_main_window_state();
  wb::reset_dictionary_window_state();
  wb::reset_find_replace_state();
  wb::reset_settings_window_state();
  wb::reset_char_table_state();
  wb::reset_scanned_pages();
  wb::reset_lifecycle_state();
  wb::reset_shell_files_state();
  // VocabTestQt::shut() makes its restart in mid-test with some of these same calls, in the same
  // relative order, after destroying its windows.
  wb::reset_pipeline_state();
  wb::reset_dictionary_state();
  wb::reset_dictionary_text_state();
  wb::reset_stress_state();
  wb::reset_morphology_state();
  wb::reset_foundation_state();
  wb::reset_base_state();
  wb::platform::reset_platform_state();
});
