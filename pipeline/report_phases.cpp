/*
 * Appends the steps of a report run to the shared phase list, from the word pass through the
 * reports to report_end, and does so at most once however often it is called.
 */
#include "pipeline/report_phases.h"

#include <algorithm>

#include "pipeline/checks/punctuation_block.h"
#include "pipeline/report_end/report_end.h"
#include "pipeline/reports/missing_stress_lists.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/reports/result_files.h"
#include "pipeline/reports/separator_inventory.h"
#include "pipeline/run/text_run.h"
#include "pipeline/word_pass/report_word_pass.h"

namespace wb {

void register_report_phases() {
  const auto phases = run_phases();
  // The pointer of the word pass stands for the whole group: the steps below are added together
  // with it, so when it is present a second round would only double them.
  if (std::any_of(phases.begin(), phases.end(),
                  [](const RunPhase& p) { return p.run == &report_word_pass; }))
    return;
  add_run_phase({PhaseId::word_pass, "word pass", report_word_pass});
  add_run_phase({PhaseId::reports, "reports after the word pass", reports_after_word_pass});
  add_run_phase({PhaseId::reports, "Latin and English words", latin_word_lists});
  add_run_phase({PhaseId::reports, "separator inventory", separator_inventory});
  add_run_phase({PhaseId::reports, "unknown words", unknown_word_lists});
  add_run_phase({PhaseId::reports, "result files", result_files});
  add_run_phase({PhaseId::reports, "missing stress", missing_stress_lists});
  add_run_phase({PhaseId::reports, "punctuation block", punctuation_block});
  add_run_phase({PhaseId::report_end, "end of the report block", report_end});
}

}  // namespace wb
