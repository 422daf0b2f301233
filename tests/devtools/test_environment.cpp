// Every test starts from the start state of the libraries linked here.
#include "tests/kit/state_reset.h"

#include "base/base_state.h"
#include "corpus/corpus_state.h"
#include "devtools/bulk_state.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/text/dictionary_text_state.h"
#include "foundation/foundation_state.h"
#include "morphology/morphology_state.h"
#include "pipeline/pipeline_state.h"
#include "platform/platform_state.h"
#include "speech/speech_state.h"
#include "stress/stress_state.h"

// Hands the test kit one captureless function that calls each linked library's own reset in turn,
// from devtools down to platform, so tests do not depend on their order. A library with global
// state that is newly linked here needs its call added, or what one test leaves in it reaches the
// next.
WB_TEST_STATE_RESET([] {
  wb::reset_devtools_state();
  wb::reset_corpus_state();
  wb::reset_speech_state();
  wb::reset_pipeline_state();
  wb::reset_stress_state();
  wb::reset_dictionary_state();
  wb::reset_dictionary_text_state();
  wb::reset_morphology_state();
  wb::reset_foundation_state();
  wb::reset_base_state();
  wb::platform::reset_platform_state();
});
