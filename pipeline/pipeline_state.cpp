/*
 * Puts the pipeline's shared state back to its starting values by calling the reset functions of
 * its parts and then clearing the word speaker and two flags directly.
 */
#include "pipeline/pipeline_state.h"

#include "pipeline/checks/punct_kept.h"
#include "pipeline/stress/clause_stress_phase.h"
#include "pipeline/translation/machine_translation.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/run/speech_seam.h"
#include "pipeline/run/text_run.h"
#include "pipeline/stress/restore_text.h"
#include "pipeline/word_pass/report_word_pass.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "pipeline/tokens/token_tables.h"

namespace wb {

void reset_pipeline_state() {
  reset_token_tables();
  reset_pipeline_questions();
  reset_report_state();
  reset_stress_records();
  reset_translation_state();
  reset_restore_text_state();
  reset_word_pass_state();
  reset_kept_findings();
  // The speaker is detached with a null pointer; no reset function is called for it.
  set_word_speaker(nullptr);
  gl_translate_text_running = 0;
  gl_slow_text_answer = 0;
}

}  // namespace wb
