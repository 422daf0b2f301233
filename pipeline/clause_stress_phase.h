// The clause stress phase of the text run: in stress output mode it walks
// the run's token table with the clause stress pass and writes the
// stressed text into the run's stress output, with the progress caption
// on the run's label for long texts.
#pragma once

#include "pipeline/text_run.h"

namespace wb {

// The phase itself (PhaseId::clause_stress).
void clause_stress_phase(TextRun& run);
// Adds it to the run's phase list (once; later calls do nothing).
void register_clause_stress_phase();

}  // namespace wb
