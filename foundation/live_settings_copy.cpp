#include "foundation/live_settings_copy.h"

#include <array>

#include "foundation/settings.h"
#include "base/live_settings.h"

namespace wb {

namespace {

// The macros tie the key's name, its row and its variable together, so a
// wrong width or a misspelt key does not compile.
#define LIVE8(KEY) LiveSetting{#KEY, opt_row::KEY, &gl_##KEY, nullptr},
#define LIVE32(KEY) LiveSetting{#KEY, opt_row::KEY, nullptr, &gl_##KEY},

const std::array<LiveSetting, kLiveSettingCount> kLiveSettings = {
    {WB_LIVE_SETTINGS(LIVE8, LIVE32)}};

#undef LIVE8
#undef LIVE32

}  // namespace

std::span<const LiveSetting> live_setting_table() { return kLiveSettings; }

void copy_live_settings() {
  for (const LiveSetting& s : kLiveSettings) {
    int32_t v = option_int(s.row);
    if (s.byte)
      *s.byte = static_cast<uint8_t>(v);
    else
      *s.wide = v;
  }
  gl_CHECK_PUNCTUATION_save = gl_CHECK_PUNCTUATION;
  gl_PRINT_DOWN_save = gl_PRINT_DOWN;
  if (gl_LITE_VERSION) gl_PARSE_LATIN_WORDS = 0;
  gl_SHOW_CONTROLS = is_maintainer_mode() ? 1 : 0;
}

}  // namespace wb
