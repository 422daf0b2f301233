// The main text window (dialog 117, hBig): the result list (1170), the
// user's text (1171) and the bottom pane (1173), the status line (1179) and
// second label (1276), the band of check boxes and buttons, the left column
// of web look-ups and the menus (main_menus.h).
//
// Every change of the text pane starts an analysis run of the whole text
// (translate_text in report mode; in the stress mode with automatic stress
// up to three stress passes first); the run writes the colours into the text
// pane and the report into the result list. The pane's change notice is off
// while the run changes the pane, so a run never starts itself. A change
// that arrives while a run is in progress is kept and runs once, after it.
//
// Frame: the two splitters (right of the result list, below the text pane)
// drag with the left button; Ctrl+click and a middle click on the background
// set the cancel flag; Shift+click and Shift+right click nudge the splitter
// 2 pixels.
#pragma once

#include <cstdint>
#include <string>

#include "base/handle_types.h"
#include "dictionary/info/word_info.h"
#include "dictionary/sentence_key.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "speech/reading_run.h"

namespace wb {

// WM_COMMAND word parameter that asks for a run again (EN_CHANGE of 1171).
inline constexpr std::uintptr_t kRunAgain = 0x03000493;
// The cancel command (label 1276's menu, the dictionary window's Esc).
inline constexpr int kCancelCommand = 40065;

// gl_info_printed (the next change of the text starts no run): dictionary/info/word_info.h
extern std::string bf_GL;         // the text of the last run
extern double gl_big_right_ratio;  // the text pane's share of the free height (0: 0.93)
extern int gl_main_runs;           // runs started so far
// gl_fg_Poveche_ot_edna_tabulacia (the two-tabs message was shown) lives
// with the sentence key; the clear command and every run let it show again.
// CRC-32 of the text a stress-mode run showed (0 otherwise).
extern uint32_t gl_fg_stress_crc;
// The current pane when the main window was last deactivated.
extern Pane gl_hReFocus_lose;
// Splitter drags: last mouse position and its offset from the pane's edge.
extern int gl_xPos_old, gl_xPos_offset, gl_yPos_old, gl_yPos_offset;
// The searches the quick cancel zone stops (below the result list),
// fg_rtf_running and fg_BG_in_c_running, are flags of base/run_state.h.

// The control's rectangle in the client coordinates of its window (both
// corners); the layouts read every control with it.
platform::Rect My_GetRect(Window parent, int child);

// Creates the main window hidden; registers its panes. 0 when it cannot.
Window create_main_window();
// Lays the panes out for the client size (size_big).
void size_big(Window w);
// Moves the splitter between the result list and the right panes d pixels
// to the left without storing a share.
void size_big_less(Window w, int d);
// What a reading run needs to know of the window.
ReadAloudWindow read_aloud_window(Window w);
// Installs create_main_window as the start-up's maker.
void register_main_window();

void reset_main_window_state();

}  // namespace wb
