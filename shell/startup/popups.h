// How every window answers a right click: its context-menu handler offers
// the point to its panes and controls in a fixed order through the hit
// tests below and stops at the first that takes it; a pane that takes it
// becomes the current pane hReFocus and shows the window's popup. The
// chosen command reaches the window as WM_COMMAND after the hit test has
// made the pane current, so the command acts on the pane under the click.
//
// Points are screen pixels, as WM_CONTEXTMENU gives them (signed: a monitor
// left of or above the primary one gives negative values). A control's
// client rectangle takes its left and top edges, not its right and bottom
// ones; a pane's scroll bars and frame are outside it.
//
// hReFocus holds panes only: a control that is no pane never becomes the
// current pane; a hit on it leaves hReFocus where it was.
#pragma once

#include <cstdint>
#include <string>

#include "base/handle_types.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"

namespace wb {

// The current pane before the last right click that
// IsThisRETheContextNoMenu took: a button's action on "the pane the user
// was in" reads it.
extern Pane hReFocusPrev;

// Where the last popup of a pane was asked for: the pane, the character
// under the point (-1: none) and the word it lies in (empty: none).
struct PopupHit {
  Pane pane = nullptr;
  long pos = -1;
  platform::CHARRANGE word{-1, -1};
  std::u16string word_text;
};
const PopupHit& last_popup_hit();

// Shows the menu at the screen point for the owner: the Undo item (8103,
// in submenus too) greyed unless the pane can undo; the chosen command
// comes to the owner as WM_COMMAND once the menu has closed.
void CreatePopupMenuRE(Window owner, Pane pane, std::vector<platform::MenuItem>& menu, int x, int y);

// 1 when the point lies in the client area of the owner's control (hidden
// or not): then the popup is shown, the control, when it is a pane,
// becomes hReFocus, and the chosen command follows. 0 otherwise.
int IsThisRETheContext(Window owner, int control, std::vector<platform::MenuItem>& menu, int x, int y);
// 1 when the control is visible and the point lies in it: hReFocusPrev
// takes hReFocus and a pane becomes hReFocus. No popup.
int IsThisRETheContextNoMenu(Window owner, int control, int x, int y);
// The same test without any change.
int IsThisRETheContextNoMenu2(Window owner, int control, int x, int y);

// A fixed menu at the point (the label menus of the dictionary editor):
// nonzero when it was shown; the chosen command follows as WM_COMMAND.
int CreatePopupMenuFixed(Window owner, const std::vector<platform::MenuItem>& menu, int x, int y);

// The label menus of the dictionary editor, filled by the dictionary window
// when it is created (empty until then), and their trackers: nonzero when
// the menu was shown; an empty menu is not shown.
extern std::vector<platform::MenuItem> hMenuPopupManner, hMenuPopupSubjects2, hMenuPopupChars, hMenuPopupPos,
    hMenuPopupRelations;
int CreatePopupMenuManner(Window owner, int x, int y);
int CreatePopupMenuSubjects2(Window owner, int x, int y);
int CreatePopupMenuChars(Window owner, int x, int y);
int CreatePopupMenuPOS(Window owner, int x, int y);
int CreatePopupMenuRel(Window owner, int x, int y);

// Restores the window, shows it and brings it in front of the window that
// has the foreground.
void PopupMain(Window w);

// A tooltip for the dialog's control: 1 when attached, 0 for a control id
// 0, no dialog, no text or a control the dialog lacks. CreateToolTip takes
// Windows-1251 text. The text is copied.
int CreateToolTip(int control_id, Window dialog, const char* text);
int CreateToolTipW(int control_id, Window dialog, const char16_t* text);

void reset_popups_state();

}  // namespace wb
