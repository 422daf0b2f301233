// The state of the current run: where its text came from, when it started,
// the long searches under way and the correction log of the main text.
#pragma once

#include <cstdint>
#include <string>

namespace wb {

// Long searches that dispatch messages while they run: the reverse search
// of the translation sets and the corpus example search, each with the
// flag that stops it. No dictionary edit starts while one runs.
extern uint8_t fg_BG_in_c_running, gl_cancel_BG_in_c;
extern uint8_t fg_rtf_running, gl_cancel_rtf;

// Where the text of the next run comes from and how it was started.
extern uint8_t gl_isFromClipboard;   // the text came from the clipboard
extern uint8_t gl_isFromFile;        // the text came from a file
extern uint8_t fg_from_dropped;      // a dropped or opened file
extern uint8_t fg_from_clipboard;
extern uint8_t gl_from_audio_button;
extern uint8_t gl_cancel;            // Esc was pressed
// Start of the current run as the main window set it: wordbench_mdate
// microseconds and processor seconds.
extern uint64_t gl_start_time_text3;
extern long double gl_start_time_text;

// The state of the text in the main window, reset when a new text arrives.
extern int gl_search_start, gl_word_start;
extern std::string gl_log;  // the correction log of the main text
extern int gl_log_ct, gl_log_ct2;

}  // namespace wb
