/*
 * Raises stop requests as global flags and returns without waiting for a job to end; the flags for
 * single jobs are set here but not cleared here. Esc first passes a guard on focus and running
 * jobs, then takes the same path as the command.
 */
#include "shell/windows/main/cancel_command.h"

#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "dictionary/info/word_info.h"
#include "pipeline/run/text_run.h"
#include "platform/event_pump.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/windows/curation/batch_run_command.h"
#include "shell/windows/main/main_controls.h"
#include "speech/reading_run.h"

namespace wb {

namespace p = platform;

void cancel_command() {
  // Flips even while a job runs: a second call puts 1 back to 0, yet the job flags raised below
  // stay 1.
  gl_cancel = gl_cancel ? 0 : 1;
  p::WindowHost& host = p::window_host();
  if (hBig != 0 && !fg_rtf_running && !fg_audio_running)
    host.set_item_text(hBig, kBigLabelUp, gl_cancel ? u"(cancel)" : u"");
  if (fg_rtf_running) cancel_corpus_search();
  // With a search also running, this label text replaces "CANCELED!".
  if (fg_audio_running) {
    if (hBig != 0) host.set_item_text(hBig, kBigLabel, u"AUDIO CANCELED!");
    gl_cancel_audio = 1;
  }
  if (fg_BG_in_c_running) gl_cancel_BG_in_c = 1;
  if (fg_batch_running) gl_cancel_batch = 1;
}

void cancel_corpus_search() {
  if (hBig != 0) p::window_host().set_item_text(hBig, kBigLabel, u"CANCELED!");
  gl_cancel_rtf = 1;
}

bool job_running() {
  return p::event_pump().cancel_flag() != nullptr || fg_rtf_running || fg_audio_running || fg_BG_in_c_running ||
         fg_batch_running || gl_translate_text_running || gl_GetCleanTokenRunning;
}

void escape_key() {
  // The null test keeps a missing pane from matching an empty focus.
  if (hBigReRight && p::focused_pane() == hBigReRight && !job_running()) return;
  cancel_command();
}

}  // namespace wb
