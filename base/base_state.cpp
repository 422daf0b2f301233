/*
 * Puts the shared variables of the base modules back to their start values, so one process can
 * begin again as if fresh. It only assigns: handles are overwritten, not closed, so windows and
 * panes must be gone or tracked elsewhere before the call. A variable added to those modules needs
 * its own line here, with the same value as its initializer.
 */
#include "base/base_state.h"

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/interface_texts.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"

namespace wb {

void reset_base_state() {
  reset_live_settings();
  hMain = hBig = hInput = 0;
  gl_big_left_ratio = 0.0;
  hReplReFind = nullptr;
  hBigColoring.checked = 0;
  gl_corpus_search_on = 0;
  hReFocus = hBigReBot = nullptr;
  hAddReShort = hAddReLong = hAddReBg = hAddReHyphen = nullptr;
  hAddReDictionary = hAddReShortCopy = hAddReSaved = hAddReShort3 = nullptr;
  hAddSentence.checked = 0;
  hInputRe1 = hInputRe2 = hInputReDown = nullptr;
  hInputEdit1.clear();
  hInputEdit2.clear();
  dir_alt.clear();
  dir_altA.clear();
  start_dir.clear();
  gl_dir_customdic.clear();
  gl_dir_wav77.clear();
  gl_dir_wav78.clear();
  gl_dropped.clear();
  gl_droppedW.clear();
  gl_dropped_folder.clear();
  gl_dropped_folderW.clear();
  gl_text_fileW.clear();
  gl_0D0A = gl_0A = gl_0D = 0;
  gl_fg_utf8header = gl_fg_ansi = 0;
  gl_SHOW_ONCE = 0;
  hBgText = hStart = hMachine = 0;
  hMachineRe = hMachineReFilter = nullptr;
  // The switches set to 1 in this function are on by default; zeroing them with the rest would
  // change the start behaviour.
  gl_MACH_FAST = 1;
  gl_MACHINE_ON = 1;
  hInfo = 0;
  hInfoReTop = hInfoReBot = nullptr;
  hTestReTop = hTestReWord = hTestReMid = hTestReBot = hTestReLeft = nullptr;
  gl_TEST_SHOW_TRANS = 1;
  gl_TEST_SEARCH_IN_BULK_FORCED = 0;
  // Wipes a pending cancel along with the running flag, so a search still under way would lose its
  // request to stop.
  fg_BG_in_c_running = gl_cancel_BG_in_c = fg_rtf_running = gl_cancel_rtf = 0;
  gl_icon_exists = 0;
  hBigReRight = hBigReLeft = hBgTextRe = nullptr;
  hBigLabel = hAddLabel = 0;
  gl_isFromClipboard = gl_isFromFile = fg_from_dropped = fg_from_clipboard = 0;
  gl_from_audio_button = gl_cancel = 0;
  isCopyTranslate_gl = 0;
  gl_SPELLING_MODE = 1;
  // Leaves empty slots, not the placeholder gl_LH; the interface texts must be filled again before
  // use.
  for (auto& text : gl_lang) text.clear();
  gl_start_time_text = 0;
  gl_start_time_text3 = 0;
  gl_search_start = gl_word_start = 0;
  gl_log.clear();
  gl_log_ct = gl_log_ct2 = 0;
}

}  // namespace wb
