/*
 * Expands the one settings list twice, to define a variable per key and to zero them all, so a new
 * key needs no edit here.
 */
#include "base/live_settings.h"

namespace wb {

#define WB_LIVE_FLAG(KEY) uint8_t gl_##KEY = 0;
#define WB_LIVE_WIDE(KEY) int32_t gl_##KEY = 0;
WB_LIVE_SETTINGS(WB_LIVE_FLAG, WB_LIVE_WIDE)
#undef WB_LIVE_FLAG
#undef WB_LIVE_WIDE

uint8_t gl_CHECK_PUNCTUATION_save = 0;
uint8_t gl_PRINT_DOWN_save = 0;
uint8_t gl_SHOW_CONTROLS = 0;

void reset_live_settings() {
// One macro serves both widths, since 0 fits either type.
#define WB_LIVE_ZERO(KEY) gl_##KEY = 0;
  WB_LIVE_SETTINGS(WB_LIVE_ZERO, WB_LIVE_ZERO)
#undef WB_LIVE_ZERO
  gl_CHECK_PUNCTUATION_save = 0;
  gl_PRINT_DOWN_save = 0;
  gl_SHOW_CONTROLS = 0;
}

}  // namespace wb
