// The program's windows (0 while they do not exist), their status labels
// and the control ids other code reaches them by.
#pragma once

#include "base/handle_types.h"

namespace wb {

extern Window hMain;  // the dictionary window; also known as hAdd
extern Window hBig;   // the main text window
// The main window's left pane share of the free width (0: 0.4); a subtitle
// run sets it to 0.5 and lays the window out again (WM_SIZE).
extern double gl_big_left_ratio;
extern Window hInput; // the word-entry window
extern Window hBgText; // the Bulgarian text window
extern Window hStart;  // the loading splash
// The machine-translation window and the info window.
extern Window hMachine;
extern Window hInfo;

// Status labels (shown through platform::status_labels with control 0).
extern Window hBigLabel, hAddLabel;
// Status lines of the main window (controls of hBig).
inline constexpr int kBigStatusLine = 1179;
inline constexpr int kBigCodeLabel = 1276;
// The machine-translation window's status line (a static control).
inline constexpr int kMachineStatusLine = 1298;
// The tray icon of the dictionary window (its id).
inline constexpr int kTrayIconId = 115;
// The find and replace window's "Copy" box: while ticked, selections in the
// main text become the find text.
inline constexpr int kReplCopyBox = 1362;
// Item 9864 of the main window's Options menu: the next report run writes
// the one-shot copies of the text and clears it (gl_SHOW_ONCE).
inline constexpr int kItemShowOnce = 9864;

}  // namespace wb
