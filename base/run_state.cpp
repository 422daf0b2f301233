/*
 * Defines the flags, start times and log of the current run, zero or empty until other code sets
 * them.
 */
#include "base/run_state.h"

namespace wb {

uint8_t fg_BG_in_c_running = 0, gl_cancel_BG_in_c = 0;
uint8_t fg_rtf_running = 0, gl_cancel_rtf = 0;

uint8_t gl_isFromClipboard = 0;
uint8_t gl_isFromFile = 0;
uint8_t fg_from_dropped = 0;
uint8_t fg_from_clipboard = 0;
uint8_t gl_from_audio_button = 0;
uint8_t gl_cancel = 0;
uint64_t gl_start_time_text3 = 0;
long double gl_start_time_text = 0;

int gl_search_start = 0, gl_word_start = 0;
std::string gl_log;
int gl_log_ct = 0, gl_log_ct2 = 0;

}  // namespace wb
