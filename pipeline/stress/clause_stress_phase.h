// The clause stress phase of the text run: in stress output mode it walks
// the run's token table with the clause stress pass and writes the
// stressed text into the run's stress output, with the progress caption
// on the run's label for long texts.
#pragma once

#include <vector>

#include "pipeline/stress/restore_words.h"
#include "pipeline/run/text_run.h"

namespace wb {

// The phase itself (PhaseId::clause_stress).
void clause_stress_phase(TextRun& run);
// Adds it to the run's phase list (once; later calls do nothing).
void register_clause_stress_phase();

// The records of the stress-output runs the restore reads: the last run's,
// after those of the runs whose output it was given in turn (a run over
// any other text starts the list again). At most kStressRecordDepth.
inline constexpr size_t kStressRecordDepth = 8;
std::vector<StressRecord>& stress_records();
void reset_stress_records();

}  // namespace wb
