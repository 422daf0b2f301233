// The Format menu's font items of the main window: 9794 (the font of the
// main window's panes and the info window's, kept as hFont), 9795 (the font
// of the current pane, kept in that pane's own variable) and 9796 (an
// 8-point font for the bottom pane, which leaves its variable alone).
#pragma once

#include "base/handle_types.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kItemFontAll = 9794, kItemFontCurrent = 9795, kItemFontBottom8 = 9796;

// The fonts the panes of the main and info windows were last given; the
// window creations fill them, the font items replace them.
extern platform::FontSpec hFontLeft, hFontRight, hFontBot, hFontInfoTop, hFontInfoBot;

// The font every pane without one of its own shares (the dictionary
// window's hFont, the program's font until one is chosen).
const platform::FontSpec& shared_pane_font();

// One of the three items; false for any other id.
bool main_font_command(Window w, int id);

void reset_main_font_state();

}  // namespace wb
