// The main window's answer to a right click (WM_CONTEXTMENU): the point is
// offered to its panes and controls in a fixed order and the first control
// that contains it decides: the panes' popup, a curation button's second
// target or menu, or a button's second action (the text pane explained
// again, translations of the selection, a page of the second scanned
// dictionary, the selection spoken).
#pragma once

#include <cstdint>

#include "base/handle_types.h"

namespace wb {

// Nonzero when a control took the click at the screen point.
std::intptr_t main_context_menu(Window w, int x, int y);

// "инфо" (1272) and "h" (1274), while a module or PRINT_DOWN is on: the
// translations of the text pane's selection (a Latin key) appended to the
// bottom pane (PRINT_DOWN) or the result list and selected there; "h" then
// files the selection as hard and explains it again.
void selection_translations(Window w, int button);

// "N" (1211, 1222): the page of the button's second scanned dictionary for
// the current pane's selection (the "a" folder while the "On" box is off).
void second_scanned_page(int button);

}  // namespace wb
