// The report run of the main window on copies of its text pane and result
// list: the whole analysis runs on the copies in memory, and only what came
// out different (the colours around an edit, the report lines that
// changed) is written into the panes. The panes end exactly as a run on
// them would leave them; the copies stay level with the panes between runs
// (only what the user changed is read again).
//
// Texts of up to kCopiesFromLength positions run on the panes themselves:
// they are cheap, and the look-up display of a single word asks which
// window its pane belongs to.
#pragma once

#include <string>

#include "base/shell_state.h"

namespace wb {

inline constexpr long kCopiesFromLength = 1000;

// Off: every run works on the panes themselves (the reference the copies
// are measured against).
extern bool gl_report_run_copies;

// What the runs on copies did: their number, and for the last one the
// characters given new formats in the text pane and the report's
// characters rewritten.
struct ReportRunStats {
  long on_copies = 0;
  long text_restyled = 0;
  long report_restyled = 0;
  long report_replaced = 0;
};
extern ReportRunStats gl_report_run_stats;

// translate_text in report mode over the text pane, into the result list.
void report_run(Pane text_pane, std::string& text, std::u16string* wide);
// The copies are dropped (the window closes or is made again).
void forget_report_run_copies();

}  // namespace wb
