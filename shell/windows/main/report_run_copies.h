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
//
// Kept runs: what the last runs left on the copies (text, formats, report)
// and in the window's labels is kept, keyed by the exact text and its
// formats other than those the run sets. A run over a text that is kept
// (an undo or redo going back to it) gives the kept result back instead
// of analysing. The analysis's process-wide results (token tables,
// counters, lists) are then owed: the first message that is not a text
// edit (a command, a click, another window) makes a real run before its
// handler reads anything. Every such message also drops the kept runs
// (it may change an option, a list or the dictionary the run reads).
// At most kKeptRunsMax runs and kKeptRunsBytes bytes are kept, the runs
// used last; a run alone larger than that is not kept.
#pragma once

#include <cstddef>
#include <string>

#include "base/handle_types.h"

namespace wb {

inline constexpr long kCopiesFromLength = 1000;
inline constexpr size_t kKeptRunsMax = 8;
inline constexpr size_t kKeptRunsBytes = size_t(8) << 20;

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
  long kept_given_back = 0;  // runs answered by a kept run
  long settled = 0;          // real runs made for an owed result
  long gave_way = 0;         // runs a newer edit stopped
  size_t kept_runs = 0;      // kept now, and their bytes
  size_t kept_bytes = 0;
};
extern ReportRunStats gl_report_run_stats;

// The window's text pane as the user sees it: while a run works on the
// copies (the pane globals point at them then), the pane itself.
Pane users_text_pane();

// translate_text in report mode over the text pane, into the result list.
void report_run(Pane text_pane, std::string& text, std::u16string* wide);
// Whether report_run over the pane works on the copies: the pane then
// changes only when the result is written back, at once, and need not be
// kept from redrawing during the run (it shows the user's keys meanwhile).
// A run that falls back to the pane itself keeps it from redrawing then.
bool report_run_on_copies(Pane text_pane);
// The copies are dropped (the window closes or is made again); the kept
// runs go with them.
void forget_report_run_copies();

// Off: every run analyses (the reference kept runs are measured against).
extern bool gl_report_run_reuse;
// Word results kept from one run to the next: the spelling suggestions of
// each word (per word, list slice and options) outlive the run and serve
// the runs after the next edits, until the kept runs are dropped; those of
// words the last whole run did not ask for go once they pass a bound
// (spelling/suggestion_results.h). Off: each run finds them again (the
// reference they are measured against).
extern bool gl_report_run_word_results;
// Results held now (tests, benchmarks).
size_t kept_word_results();
// Drops the kept runs (something the run reads may have changed).
void drop_kept_report_runs();
// The panes show a kept run whose process-wide results are not made yet.
bool report_run_owed();
// A message to the main window `main` (or another) that is an edit of its
// text pane or leaves alone all that a run reads or leaves; any other
// message drops the kept runs, and an owed result is made first.
bool text_edit_or_harmless(Window main, Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp);
// The real run of an owed result is bracketed by these: begin says whether
// one is owed (and none is being made); end takes whether it was made
// (report_run then analyses whatever it is given).
bool begin_owed_run();
void end_owed_run(bool made);

}  // namespace wb
