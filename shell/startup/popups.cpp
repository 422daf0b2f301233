/*
 * Tests whether a screen point lies in a control, shows a popup menu there and sends the chosen id
 * to the owner window as WM_COMMAND. On the way it records the pane and word under the point in
 * g_hit and moves hReFocus to the pane that was hit, so that the command's handler can find both.
 * The label menus take the same route without a pane. Helpers for bringing a window forward and
 * for tooltips go through the same window host.
 */
#include "shell/startup/popups.h"

#include "base/pane_handles.h"
#include "platform/dialog_items.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

// The pane hReFocus held before the last hit in IsThisRETheContextNoMenu; start_wordbench sets
// both to the same pane.
Pane hReFocusPrev = nullptr;

namespace {

constexpr int kUndo = 8103;

// Replaced whole by each record_hit, and kept after the menu closes until the next one or a reset.
PopupHit g_hit;

p::WindowHost& host() { return p::window_host(); }

// The right and bottom edges lie outside: a span from 10 to 20 holds 10 but not 20.
bool inside(const p::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool hit(Window owner, int control, int x, int y) {
  return inside(host().item_client_on_screen(owner, control), x, y);
}

// The control is shown and so is its window.
bool visible(Window owner, int control) { return host().is_visible(owner) && host().item_shown(owner, control); }

// Goes down into submenus and changes the caller's menu in place. It writes the flag both ways, so
// nothing is left over from an earlier showing.
void set_undo_state(std::vector<p::MenuItem>& menu, bool can_undo) {
  for (p::MenuItem& m : menu) {
    if (m.id == kUndo) m.enabled = can_undo;
    set_undo_state(m.items, can_undo);
  }
}

// The popup with the Undo item set; the chosen id (0: none).
int track(Window owner, Pane pane, std::vector<p::MenuItem>& menu, int x, int y) {
  set_undo_state(menu, p::can_undo(pane));
  return host().track_popup(owner, menu, x, y);
}

void record_hit(Window owner, int control, Pane pane, int x, int y) {
  // Cleared before the null test, so a control without a pane leaves no word from an earlier hit.
  g_hit = {};
  g_hit.pane = pane;
  if (!pane) return;
  const p::Rect r = host().item_client_on_screen(owner, control);
  // Turns screen coordinates into pane ones: with the left edge at 100, x = 130 becomes 30.
  g_hit.pos = pane->char_from_point(x - r.left, y - r.top);
  g_hit.word = p::word_at(pane, g_hit.pos);
  if (g_hit.word.cpMax > g_hit.word.cpMin) g_hit.word_text = pane->get_text_range(g_hit.word.cpMin, g_hit.word.cpMax);
}

}  // namespace

const PopupHit& last_popup_hit() { return g_hit; }

// Makes no hit test and leaves g_hit and hReFocus alone.
void CreatePopupMenuRE(Window owner, Pane pane, std::vector<p::MenuItem>& menu, int x, int y) {
  if (int id = track(owner, pane, menu, x, y)) host().send(owner, p::WM_COMMAND, std::uintptr_t(id), 0);
}

// Returns 1 once the point is in the control, even if nothing is chosen, so a caller can stop
// trying other controls.
int IsThisRETheContext(Window owner, int control, std::vector<p::MenuItem>& menu, int x, int y) {
  if (!hit(owner, control, x, y)) return 0;
  Pane pane = host().item_pane(owner, control);
  record_hit(owner, control, pane, x, y);
  const int id = track(owner, pane, menu, x, y);
  // Set after the menu closes but before the command goes out, so a handler that works on hReFocus
  // gets the clicked pane.
  if (pane) hReFocus = pane;
  if (id) host().send(owner, p::WM_COMMAND, std::uintptr_t(id), 0);
  return 1;
}

int IsThisRETheContextNoMenu(Window owner, int control, int x, int y) {
  if (!visible(owner, control) || !hit(owner, control, x, y)) return 0;
  // Saved on every hit: if the control has no pane, hReFocus stays and both variables name the
  // same pane.
  hReFocusPrev = hReFocus;
  if (Pane pane = host().item_pane(owner, control)) hReFocus = pane;
  return 1;
}

// The same test without touching the focus fields.
int IsThisRETheContextNoMenu2(Window owner, int control, int x, int y) {
  return visible(owner, control) && hit(owner, control, x, y) ? 1 : 0;
}

// Returns 0 only when the owner is not a window; closing the menu without a choice still gives 1.
int CreatePopupMenuFixed(Window owner, const std::vector<p::MenuItem>& menu, int x, int y) {
  if (!host().is_window(owner)) return 0;
  if (int id = host().track_popup(owner, menu, x, y)) host().send(owner, p::WM_COMMAND, std::uintptr_t(id), 0);
  return 1;
}

// These start empty, and an empty one is not shown: its function returns 0.
std::vector<p::MenuItem> hMenuPopupManner, hMenuPopupSubjects2, hMenuPopupChars, hMenuPopupPos,
    hMenuPopupRelations;

namespace {
int track_label_menu(Window owner, const std::vector<p::MenuItem>& menu, int x, int y) {
  return menu.empty() ? 0 : CreatePopupMenuFixed(owner, menu, x, y);
}
}  // namespace

int CreatePopupMenuManner(Window owner, int x, int y) { return track_label_menu(owner, hMenuPopupManner, x, y); }
int CreatePopupMenuSubjects2(Window owner, int x, int y) {
  return track_label_menu(owner, hMenuPopupSubjects2, x, y);
}
int CreatePopupMenuChars(Window owner, int x, int y) { return track_label_menu(owner, hMenuPopupChars, x, y); }
int CreatePopupMenuPOS(Window owner, int x, int y) { return track_label_menu(owner, hMenuPopupPos, x, y); }
int CreatePopupMenuRel(Window owner, int x, int y) { return track_label_menu(owner, hMenuPopupRelations, x, y); }

void PopupMain(Window w) {
  host().show_window(w, p::SW_RESTORE);
  host().repaint(w);
  host().to_foreground(w);
  // A second attempt once the window is painted: the first may be refused
  // while another program holds the foreground.
  host().to_foreground(w);
  host().repaint(w);
}

// Returns 0 and sets nothing when an argument is zero or null or the dialog has no such control.
int CreateToolTipW(int control_id, Window dialog, const char16_t* text) {
  if (control_id == 0 || dialog == 0 || !text) return 0;
  if (p::dialog_items().get_dlg_item(dialog, control_id) == 0) return 0;
  host().set_item_tooltip(dialog, control_id, text);
  return 1;
}

int CreateToolTip(int control_id, Window dialog, const char* text) {
  // Tested here because the conversion reads the text before CreateToolTipW could check it.
  if (!text) return 0;
  const std::u16string wide = cp1251::to_utf16(text);
  return CreateToolTipW(control_id, dialog, wide.c_str());
}

// Leaves hReFocus as it is; clearing g_hit also drops its pane pointer.
void reset_popups_state() {
  hReFocusPrev = nullptr;
  for (auto* m : {&hMenuPopupManner, &hMenuPopupSubjects2, &hMenuPopupChars, &hMenuPopupPos, &hMenuPopupRelations})
    m->clear();
  g_hit = {};
}

}  // namespace wb
