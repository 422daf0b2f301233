#include "pipeline/pipeline_state.h"

#include "pipeline/stress/clause_stress_phase.h"
#include "pipeline/translation/machine_translation.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "pipeline/tokens/token_tables.h"

namespace wb {

void reset_pipeline_state() {
  reset_token_tables();
  reset_pipeline_questions();
  reset_report_state();
  reset_stress_records();
  reset_translation_state();
}

}  // namespace wb
