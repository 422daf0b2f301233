// The Bulgarian text window (dialog 124): the Bulgarian translation of the
// main window's text, its token table (corpus/bg_text_table.h) and the
// commands that run the aligner (corpus/aligner.h) on the two texts and on
// folders of text pairs (corpus/folder_runs.h). The main window's Modules
// item 8225 opens and closes it.
#pragma once

#include <cstdint>

#include "base/handle_types.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kBgTextDialog = 124;
// Controls.
inline constexpr int kBgTextPane = 1303, kBgTextField = 1301, kBgTextStart = 1302, kBgTextAll = 1306,
                     kBgTextStop = 1305, kBgTextFast = 1299, kBgTextRefresh = 1300, kBgTextStatus = 1304;
// Menu items.
inline constexpr int kBgItemOpenFile = 8210, kBgItemOpenFolder = 8211, kBgItemTestText = 8212,
                     kBgItemWalkText = 8213, kBgItemTestFolder = 8214, kBgItemWalkFolder = 8215,
                     kBgItemRange = 8216, kBgItemStep = 8217, kBgItemFileIndex = 8218, kBgItemLimited = 8219,
                     kBgItemUnderline = 8220, kBgItemColour = 8221, kBgItemMaxTwo = 8222,
                     kBgItemStrictNoun = 8223, kBgItemDebugFiles = 8224,
                     kBgItemPlace = 8226;

platform::DialogTemplate bgtext_window_template();

// Creates and shows the window unless it exists; hBgText holds it.
Window create_bgtext_window();

// Item 8225 of the main window: switches the corpus translation mode and
// with it the window (the table is offered first when it does not exist).
void toggle_bgtext_window(Window main_window);

}  // namespace wb
