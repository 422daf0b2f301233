// The phases of a report run, from the word pass to the end of the report
// block.
#pragma once

namespace wb {

// Adds the word pass and the report phases to the run's phase list (once).
void register_report_phases();

}  // namespace wb
