// The start state of every library the program's windows use, put back
// after each test of a program that starts the whole program. Included by
// one file of each such test program.
#pragma once

#include "base/base_state.h"
#include "dictionary/dictionary_state.h"
#include "foundation/foundation_state.h"
#include "morphology/morphology_state.h"
#include "pipeline/pipeline_state.h"
#include "platform/platform_state.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "stress/stress_state.h"
#include "tests/kit/state_reset.h"

WB_TEST_STATE_RESET([] {
  wb::reset_main_window_state();
  wb::reset_dictionary_window_state();
  wb::reset_lifecycle_state();
  wb::reset_pipeline_state();
  wb::reset_dictionary_state();
  wb::reset_stress_state();
  wb::reset_morphology_state();
  wb::reset_foundation_state();
  wb::reset_base_state();
  wb::platform::reset_platform_state();
});
