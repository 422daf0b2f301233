// The main text window (dialog 117, hBig): the result list (1170), the
// user's text (1171) and the bottom pane (1173), the status line (1179) and
// second label (1276), the clear (1172), Refresh (1263), Undo (1212) and
// Redo (1213) buttons; the File
// menu (the recent file and the bookmark) and the Format menu.
//
// Every change of the text pane starts an analysis run of the whole text
// (translate_text in report mode); the run writes the colours into the text
// pane and the report into the result list. The pane's change notice is off
// while the run changes the pane, so a run never starts itself. A change
// that arrives while a run is in progress is kept and runs once, after it.
#pragma once

#include <cstdint>
#include <string>

#include "base/shell_state.h"
#include "dictionary/sentence_key.h"

namespace wb {

inline constexpr int kMainDialog = 117;
inline constexpr int kBigReLeft = 1170, kBigReRight = 1171, kBigReBot = 1173;
inline constexpr int kBigClear = 1172, kBigRefresh = 1263, kBigUndo = 1212, kBigRedo = 1213;
// Items of the File menu.
inline constexpr int kItemOpen = 9787, kItemSave = 9788, kItemSaveUtf8 = 9789, kItemSaveUtf16 = 9790;
inline constexpr int kItemRecent = 9791, kItemSaveBookmark = 9792, kItemLoadBookmark = 9793;
// WM_COMMAND word parameter that asks for a run again (EN_CHANGE of 1171).
inline constexpr std::uintptr_t kRunAgain = 0x03000493;

extern uint8_t gl_info_printed;   // the next change of the text starts no run
extern std::string bf_GL;         // the text of the last run
extern double gl_big_left_ratio;   // the left pane's share of the width (0: 0.4)
extern double gl_big_right_ratio;  // the text pane's share of the right height (0: 0.93)
extern int gl_main_runs;           // runs started so far
// gl_fg_Poveche_ot_edna_tabulacia (the two-tabs message was shown) lives
// with the sentence key; the clear command and every run let it show again.

// Creates the main window hidden; registers its panes. 0 when it cannot.
Window create_main_window();
// Lays the panes out for the client size (size_big).
void size_big(Window w);
// Installs create_main_window as the start-up's maker.
void register_main_window();

void reset_main_window_state();

}  // namespace wb
