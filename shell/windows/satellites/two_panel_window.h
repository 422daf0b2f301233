// The two-panel text window (dialog 121, hTran): a long text twice, side
// by side, the narrower left pane as the reference copy and the wide right
// pane as the working copy; clearing, a narrower left column, undo, redo
// and word wrap of the right pane, find and replace, web searches of the
// selection and (maintainer mode) the scanned dictionary page.
//
// The dictionary window fills it: its button "голям" with the definition
// pane, its popup item "Show Big" with the current pane.
#pragma once

#include <string>

#include "base/handle_types.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kTranDialog = 121;
inline constexpr int kTranLeft = 1251, kTranRight = 1252, kTranClear = 1253, kTranNarrow = 1254, kTranGoogle = 1255,
                     kTranGoogleBg = 1256, kTranNov = 1257, kTranWrap = 1258, kTranUndo = 1259, kTranRedo = 1260,
                     kTranLabel = 1261, kTranFindReplace = 1262;

extern Pane hTranReLeft, hTranReRight;
extern int gl_bigbottom;

platform::DialogTemplate two_panel_template();

// Copies the pane's rich text into both panes of the window, made when it
// is not open (at 40, 20) and raised otherwise; a text over 2,097,152 RTF
// characters asks first. False when nothing was copied.
bool show_in_two_panel_window(Pane source, const std::u16string& title);

// Lays the window out for its client size; `narrow`: the left pane 220
// pixels wide instead of 370.
void size_tran(Window w, bool narrow = false);

// The address of a web search ("G", or "Gb" with Bulgarian pages only) for
// the current pane: the selection of 3 to 1,023 characters (at most 511
// taken), else the first word of the left pane (a selection of 1 or 2) or
// of the current pane; stress marks dropped from Cyrillic text, '_' made
// blanks. Empty when there is no text to search.
std::u16string two_panel_search_address(bool bulgarian_only);

void reset_two_panel_state();

}  // namespace wb
