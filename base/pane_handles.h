// The program's rich-text panes (null while they do not exist; a null pane
// ignores every call).
#pragma once

#include "base/handle_types.h"

namespace wb {

extern Pane hReFocus;  // the pane the user clicked last
extern Pane hBigReBot;
extern Pane hBigReRight;  // the main window's text pane
extern Pane hBigReLeft;   // the main window's result list
extern Pane hBgTextRe;    // the Bulgarian text window's pane
extern Pane hAddReDictionary;
extern Pane hAddReShort, hAddReLong, hAddReBg, hAddReHyphen;
extern Pane hInputRe1, hInputRe2, hInputReDown;
// Dictionary window: the copy field, the dictionary neighbourhood, the trace
// pane and the third information pane.
extern Pane hAddReShortCopy, hAddReSaved, hAddReShort3;
// The machine-translation window's output pane and filter field.
extern Pane hMachineRe, hMachineReFilter;
// The info window's upper and lower panes.
extern Pane hInfoReTop, hInfoReBot;
// The panes of the vocabulary test window: its log, the word asked, the
// answer field, the bottom and the left pane.
extern Pane hTestReTop, hTestReWord, hTestReMid, hTestReBot, hTestReLeft;
// True for a pane of the vocabulary test window.
bool is_test_pane(const void* pane);
// The find and replace window's find field (null while the window is closed).
extern Pane hReplReFind;

}  // namespace wb
