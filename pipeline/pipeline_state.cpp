#include "pipeline/pipeline_state.h"

#include "pipeline/clause_stress_phase.h"
#include "pipeline/machine_translation.h"
#include "pipeline/reports_after.h"
#include "pipeline/token_tables.h"

namespace wb {

void reset_pipeline_state() {
  reset_token_tables();
  reset_report_state();
  reset_stress_records();
  reset_translation_state();
}

}  // namespace wb
