// The info window (dialog 122, hInfo): what is known about the word the
// user selects, in two stacked panes (hInfoReTop, hInfoReBot) divided by a
// splitter the user drags. It stays on top, right of the main window; the
// main window's button "инфо" (1272) opens it. A selection in either pane
// starts the word information run on that pane. Closing destroys it.
#pragma once

#include "base/handle_types.h"
#include "base/window_handles.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kInfoDialog = 122;
inline constexpr int kInfoReTop = 1279, kInfoReBot = 1280;

// The share of the client height the upper pane takes (0: the default,
// 0.4 in the stress mode, else 0.6) and the splitter's height.
extern double gl_info_right_ratio;
extern int gl_info_splitter_height;

platform::DialogTemplate info_window_template();

// Where the window goes on a desktop of W x H pixels, the main window being
// main_width pixels wide (0: no main window): from the main window's right
// edge to 2 pixels short of the desktop's (10 from 1536 pixels on).
platform::Rect info_window_place(int desktop_width, int desktop_height, int main_width);

// Creates and shows the window unless it exists; hInfo holds it. It is
// placed beside the main window `main` (0: none).
Window create_info_window(Window main = hBig);
// The main window's "инфо": opens the window and, when it was not open, explains
// in it the word already selected in the main window's text pane (or in its
// bottom pane, when that is the current pane).
Window open_info_window(Window main);
// The layout: the upper pane takes its share, the lower the rest.
void size_info(Window w);

void reset_info_window_state();

}  // namespace wb
