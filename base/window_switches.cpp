/*
 * Defines the shared switches as plain globals: four start at 1, the others at 0, and both edit
 * texts start empty.
 */
#include "base/window_switches.h"

namespace wb {

CheckBox hAddSentence, hBigColoring;
uint8_t gl_icon_exists = 0;
uint8_t gl_MACH_FAST = 1;
uint8_t gl_MACHINE_ON = 1;
uint8_t gl_TEST_SHOW_TRANS = 1, gl_TEST_SEARCH_IN_BULK_FORCED = 0;
uint8_t gl_corpus_search_on = 0;
uint8_t gl_SHOW_ONCE = 0;
uint8_t isCopyTranslate_gl = 0;
uint8_t gl_SPELLING_MODE = 1;
std::string hInputEdit1, hInputEdit2;

}  // namespace wb
