/*
 * Drives the find and replace dialog: the opening functions create, place and show it, and its
 * procedure turns button presses into searches and edits of a target pane. find_next selects an
 * occurrence and records in gl_repl_start where the search goes on; replace and replace_pass build
 * on that selection and position. A failed search sets gl_repl_start to 0, which also ends a
 * replace-all pass. init_dialog fills the window and field handles the other functions test, and
 * destruction clears them.
 */
#include "shell/windows/satellites/find_replace.h"

#include <algorithm>
#include <string>

#include "base/interface_texts.h"
#include "base/pane_helpers.h"
#include "dictionary/popup_menus.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "foundation/token_bounds.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/context_menu.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

Pane hReplReRepl = nullptr;  // hReplReFind: base/pane_handles.h
int gl_repl_start = 0;
int gl_replall_ct = 0;

namespace {

p::WindowHost& host() { return p::window_host(); }

ReplOwner g_owner = ReplOwner::none;

std::u16string u16(int n) { return cp1251::to_utf16(std::to_string(n)); }
const std::u16string& slot(int n) { return gl_lang[size_t(n)]; }

void set_label(const std::u16string& text) {
  if (hRepl != 0) host().set_item_text(hRepl, kReplLabel, text);
}

// Rich edit searches towards the start of the text when FR_DOWN is missing, so an unticked "Search
// up" adds the flag. find_next takes the direction of its range from the same box, and the two
// must agree.
unsigned search_flags() {
  unsigned f = 0;
  if (!host().item_checked(hRepl, kReplUp)) f |= p::FR_DOWN;
  if (host().item_checked(hRepl, kReplCase)) f |= p::FR_MATCHCASE;
  if (host().item_checked(hRepl, kReplWhole)) f |= p::FR_WHOLEWORD;
  return f;
}
bool searching_up() { return host().item_checked(hRepl, kReplUp); }

std::u16string find_text() { return hReplReFind ? hReplReFind->get_text() : std::u16string(); }

// Whole texts equal, by the 1251 case folding unless "Match case".
bool same_text(std::u16string_view a, std::u16string_view b, bool match_case) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (match_case ? a[i] != b[i] : cp1251::to_lower(a[i]) != cp1251::to_lower(b[i])) return false;
  return true;
}

// Find Next: true when an occurrence was found and selected.
bool find_next() {
  Pane target = find_replace_target();
  if (!target || hRepl == 0) return false;
  const std::u16string what = find_text();
  if (what.empty()) return false;
  // Selecting the hit would otherwise send selection notices to the pane's owner; the old mask
  // comes back on both ways out below.
  const std::uint32_t mask = target->set_event_mask(target->event_mask() & ~p::ENM_SELCHANGE);
  const p::CHARRANGE sel = target->get_selection();
  // A bare caret restarts the search there. A non-empty selection leaves gl_repl_start alone, so
  // after a downward hit at 10 to 13 the next search goes on from 13.
  if (sel.cpMin == sel.cpMax) gl_repl_start = int(sel.cpMin);
  const bool up = searching_up();
  const p::CHARRANGE range = up ? p::CHARRANGE{gl_repl_start, 0} : p::CHARRANGE{gl_repl_start, -1};
  p::CHARRANGE hit{-1, -1};
  if (target->find_text(range, what, search_flags(), &hit) < 0) {
    gl_repl_start = 0;
    set_label(slot(up ? 89 : 88));
    target->set_event_mask(mask);
    return false;
  }
  // Going on from the far edge keeps the same occurrence from being found twice: a hit at 10 to 13
  // gives 13 downward and 10 upward.
  gl_repl_start = int(up ? hit.cpMin : hit.cpMax);
  if (sen_floorR)
    set_label(slot(81) + u" " + u16(int(hit.cpMin)) + u" " + slot(82) + u" " + u16(repl_word_number(hit.cpMin)));
  target->set_selection(hit);
  target->hide_selection(false);
  target->v_scroll(p::SB_TOP);
  const long line = target->line_from_char(hit.cpMin);
  if (line > 10) target->line_scroll(line - 10);
  target->set_event_mask(mask);
  return true;
}

// Replace: the selection, when it is the find text, becomes the
// replacement; then the next occurrence is found. Returns what Find Next
// gives; `replaced` tells whether a replacement was made.
bool replace(bool* replaced = nullptr) {
  if (replaced) *replaced = false;
  Pane target = find_replace_target();
  if (!target || hRepl == 0) return false;
  const std::u16string what = find_text();
  if (what.empty()) return false;
  const p::CHARRANGE sel = target->get_selection();
  const std::u16string selected = target->get_text_range(sel.cpMin, sel.cpMax);
  if (sel.cpMin != sel.cpMax && same_text(selected, what, host().item_checked(hRepl, kReplCase))) {
    const std::uint32_t mask = target->set_event_mask(target->event_mask() & ~(p::ENM_CHANGE | p::ENM_SELCHANGE));
    const std::u16string with = hReplReRepl ? hReplReRepl->get_text() : std::u16string();
    // ST_SELECTION confines the new text to the selection and ST_KEEPUNDO keeps the undo history;
    // an empty replacement deletes the occurrence. The caret ends up after the inserted text, and
    // find_next starts from that caret.
    target->set_text(with, p::ST_SELECTION | p::ST_KEEPUNDO);
    // Searching up, the next search starts before the inserted text.
    if (searching_up()) target->set_selection({sel.cpMin, sel.cpMin});
    // Change notices are on afterwards whatever the old mask held, while selection notices return
    // to their former state, which inside replace_all is off.
    target->set_event_mask(mask | p::ENM_CHANGE);
    if (replaced) *replaced = true;
  }
  return find_next();
}

// Replaces every occurrence the searches reach; `limit` (>= 0) stops at
// occurrences that start at or after it, moving along with the edits
// before it. Returns the count.
int replace_pass(long limit) {
  int count = 0;
  const long find_len = long(find_text().size());
  const long with_len = hReplReRepl ? long(hReplReRepl->get_text().size()) : 0;
  Pane target = find_replace_target();
  // find_next must have run before, so that the first hit is selected. Each turn replaces the
  // selected hit and lets replace select the next one; when there is none, gl_repl_start is 0 and
  // the loop ends.
  while (gl_repl_start != 0) {
    if (limit >= 0 && target->get_selection().cpMin >= limit) break;
    bool replaced = false;
    replace(&replaced);
    // The selection was not the find text; going on could repeat searches without an edit.
    if (!replaced) break;
    ++count;
    // Keeps the limit on the same spot of the text: with limit 100, a find text of 3 characters
    // and a replacement of 5, the first edit moves it to 102.
    if (limit >= 0) limit += with_len - find_len;
  }
  return count;
}

void replace_all() {
  Pane target = find_replace_target();
  if (!target || hRepl == 0 || find_text().empty()) return;
  // Held for the whole command: the inner calls save and restore this reduced mask, and the
  // owner's own mask returns only at the end.
  const std::uint32_t mask = target->set_event_mask(target->event_mask() & ~p::ENM_SELCHANGE);
  const long start = target->get_selection().cpMin;
  const bool up = searching_up();
  target->begin_undo_group();
  find_next();
  gl_replall_ct = replace_pass(-1);
  std::u16string report = slot(83) + u" " + u16(int(start)) + u" " + slot(up ? 85 : 84) + u" " + u16(gl_replall_ct);
  set_label(report);
  if (up) {
    p::message_box(0, report, u"Done!", p::MB_OK | p::MB_ICONINFORMATION);
  } else if (start > 0) {
    report += slot(86);
    if (p::message_box(0, report, u"", p::MB_YESNO | p::MB_ICONQUESTION) == p::IDYES) {
      // An empty selection at 0 makes find_next start from the top whatever gl_repl_start holds.
      // If it finds nothing, the pass below counts 0.
      target->set_selection({0, 0});
      find_next();
      gl_replall_ct = replace_pass(start);
      const std::u16string second = slot(87) + u" " + u16(gl_replall_ct);
      set_label(second);
      p::message_box(0, second, u"Done!", p::MB_OK | p::MB_ICONINFORMATION);
    }
  }
  target->end_undo_group();
  target->set_event_mask(mask);
}

// The current pane is dropped before its field is destroyed, so that later commands do not reach a
// dead pane. WM_DESTROY repeats this for a destruction that does not come through here.
void close_window(Window w) {
  if (hReFocus && (hReFocus == hReplReFind || hReFocus == hReplReRepl)) hReFocus = nullptr;
  host().destroy_window(w);
  hRepl = 0;
}

void init_dialog(Window w) {
  gl_repl_start = 0;
  gl_replall_ct = 0;
  hRepl = w;
  WB_GetDlgItem(w, kReplLabel, "IDC_REPL_RE_LAB");
  hReplReFind = WB_GetDlgItem(w, kReplFind, "IDC_REPL_RE_FIND") ? host().item_pane(w, kReplFind) : nullptr;
  hReplReRepl = WB_GetDlgItem(w, kReplRepl, "IDC_REPL_RE_REPL") ? host().item_pane(w, kReplRepl) : nullptr;
  WB_GetDlgItem(w, kReplWhole, "IDC_REPL_WHOLE");
  WB_GetDlgItem(w, kReplCase, "IDC_REPL_CASE");
  WB_GetDlgItem(w, kReplUp, "IDC_REPL_UP");
  WB_GetDlgItem(w, kReplCopy, "IDC_REPL_COPY");
  p::set_background_color(hReplReFind, 0xF0F0F0);
  p::set_background_color(hReplReRepl, 0xF0F0F0);
}

std::intptr_t repl_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init_dialog(w); return 0;
    case p::WM_CONTEXTMENU: {
      const int x = p::point_x(lp), y = p::point_y(lp);
      for (int id : {kReplFind, kReplRepl})
        if (IsThisRETheContext(w, id, hMenuPopupAll, x, y)) return 1;
      return 0;
    }
    case p::WM_COMMAND: {
      const int id = int(wp & 0xFFFF);
      if (unsigned(wp >> 16) != 0) return 0;  // notices of the fields
      if (id >= kFirstContextCommand && id <= kLastContextCommand) {
        ContextMenu(wp);
        return 0;
      }
      switch (id) {
        case kReplFindNext: find_next(); return 0;
        case kReplReplace: replace(); return 0;
        case kReplReplaceAll: replace_all(); return 0;
        case kReplCancel: close_window(w); return 1;
        default: return 0;
      }
    }
    case p::WM_CLOSE: close_window(w); return 1;
    case p::WM_DESTROY:
      if (hReFocus && (hReFocus == hReplReFind || hReFocus == hReplReRepl)) hReFocus = nullptr;
      hReplReFind = hReplReRepl = nullptr;
      if (hRepl == w) hRepl = 0;
      return 0;
    default: return 0;
  }
}

// The selection of 2 to 127 characters of the pane, line ends as blanks.
void copy_selection_to_find(Pane pane) {
  if (!pane || !hReplReFind) return;
  const p::CHARRANGE sel = pane->get_selection();
  const long n = sel.cpMax - sel.cpMin;
  // A selection outside the limits leaves the find field as it was. Below, each line-end character
  // becomes one blank, so the length is kept.
  if (n < 2 || n > 127) return;
  std::u16string text = pane->get_text_range(sel.cpMin, sel.cpMax);
  std::replace(text.begin(), text.end(), u'\r', u' ');
  std::replace(text.begin(), text.end(), u'\n', u' ');
  hReplReFind->set_text(text);
}

// The keyboard focus only: the current pane stays the search target.
void focus_find_field() {
  if (hReplReFind) hReplReFind->set_focus();
}

}  // namespace

p::DialogTemplate find_replace_template() {
  using K = p::ItemKind;
  p::DialogTemplate t;
  t.id = kReplDialog;
  t.cx = 256;
  t.cy = 134;
  t.style = p::kDialogCaption;
  t.items = {
      {kReplLabel, K::label, u"", 50, 4, 201, 8},
      {-1, K::label, u"Find what:", 12, 18, 35, 8},
      {kReplFind, K::pane, u"", 48, 17, 159, 37},
      {-2, K::label, u"Replace with:", 3, 58, 44, 8},
      {kReplRepl, K::pane, u"", 48, 57, 159, 37},
      {kReplWhole, K::check_box, u"Match whole word", 48, 97, 116, 10},
      {kReplCase, K::check_box, u"Match case", 48, 108, 116, 10},
      {kReplUp, K::check_box, u"Search up", 48, 120, 116, 10},
      {kReplCopy, K::check_box, u"Copy", 171, 97, 80, 10},
      {kReplFindNext, K::default_button, u"Find Next", 208, 18, 42, 14},
      {kReplReplace, K::button, u"Replace", 208, 39, 42, 14},
      {kReplReplaceAll, K::button, u"Replace all", 208, 59, 42, 14},
      {kReplCancel, K::button, u"Cancel", 208, 79, 42, 14},
  };
  return t;
}

Pane find_replace_target() {
  if (hRepl == 0) return nullptr;
  if (is_maintainer_mode() || g_owner == ReplOwner::test_window) return hReFocus;
  return hBig != 0 ? hBigReRight : nullptr;
}

// Scans the tokens from sen_floorR up to, but not including, sen_ndR. With offsets 0, 5 and 9,
// position 5 gives 1, position 7 stops at the third word and steps back to 1, and position 12
// gives 3.
int repl_word_number(long start) {
  if (hBig == 0 || !sen_floorR || !sen_ndR || sen_ndR <= sen_floorR) return 0;
  for (TextToken* t = sen_floorR; t < sen_ndR; ++t) {
    if (t->offset >= start) return int(t - sen_floorR) - (t->offset > start ? 1 : 0);
  }
  return int(sen_ndR - sen_floorR);
}

Window open_find_replace(ReplOwner owner) {
  // An open window is returned as it is and keeps the owner that created it, so another opener
  // does not change the target until the window has been closed.
  if (hRepl != 0 && host().is_window(hRepl)) return hRepl;
  p::DialogTemplate t = find_replace_template();
  if (owner == ReplOwner::main_window) t.style |= p::kDialogTopmost;
  g_owner = owner;
  const Window w = host().create_dialog(t, repl_proc);
  if (w == 0) return 0;
  hRepl = w;
  host().set_item_text(w, p::kWindowTitle, owner == ReplOwner::main_window ? slot(80) : u"Търсене");
  return w;
}

void find_replace_from_main_window() {
  const bool fresh = hRepl == 0 || !host().is_window(hRepl);
  const Window w = open_find_replace(ReplOwner::main_window);
  if (w == 0) return;
  if (fresh) {
    // Right of the main window when there is room, else near the right
    // edge; above or below the info window when it is on the screen, else
    // a third of the way down.
    const p::Rect mine = host().window_rect(w);
    const p::Rect desk = host().desktop_rect();
    const int cx = mine.width(), cy = mine.height();
    // On a desktop 1920 wide, a window 400 wide starts with x 1470; a main window ending at 1400
    // leaves 520 free, so x becomes 1405.
    int x = desk.right - cx - 50;
    if (hBig != 0 && host().is_visible(hBig)) {
      const p::Rect big = host().window_rect(hBig);
      if (desk.right - big.right > cx) x = big.right + 5;
    }
    int y = desk.bottom / 3;
    if (hInfo != 0 && host().is_window(hInfo)) {
      const p::Rect info = host().window_rect(hInfo);
      if (info.top > 0) {
        // Takes the larger free strip. With a desktop bottom of 1080 and a window 300 high, an
        // info window from 700 to 900 gives y 400, above it; one from 100 to 300 gives y 300,
        // below it. In a strip that is too low the window goes to the desktop's edge and overlaps
        // the info window.
        if (info.top > desk.bottom - info.bottom) y = info.top < cy ? 0 : info.top - cy;
        else y = desk.bottom - info.bottom < cy ? desk.bottom - cy : info.bottom;
      }
    }
    host().move_window(w, x, y, -1, -1);
  }
  host().show_window(w, p::SW_SHOW);
  if (sen_floorR && hBigReRight) {
    const long start = hBigReRight->get_selection().cpMin;
    set_label(slot(81) + u" " + u16(int(start)) + u" " + slot(82) + u" " + u16(repl_word_number(start)));
  }
  // The main text pane is the source when SPELL_CHECKER is set or there is no current pane;
  // otherwise the current pane is.
  copy_selection_to_find(option_int(opt_row::SPELL_CHECKER) != 0 || !hReFocus ? hBigReRight : hReFocus);
  focus_find_field();
}

void find_replace_from_two_panel() {
  const bool fresh = hRepl == 0 || !host().is_window(hRepl);
  const Window w = open_find_replace(ReplOwner::two_panel);
  if (w == 0) return;
  if (fresh) {
    const p::Rect mine = host().window_rect(w);
    const p::Rect desk = host().desktop_rect();
    host().move_window(w, desk.width() - mine.width() - 50, desk.height() / 3, -1, -1);
  }
  host().show_window(w, p::SW_SHOW);
  // A new window shows 0, since init_dialog cleared gl_repl_start; one already open shows where
  // its last search left off. No selection is copied into the find field here.
  set_label(slot(81) + u" " + u16(gl_repl_start));
  focus_find_field();
}

void find_replace_unowned() {
  const Window w = open_find_replace(ReplOwner::none);
  if (w == 0) return;
  host().show_window(w, p::SW_SHOW);
  copy_selection_to_find(hReFocus);
  focus_find_field();
}

void reset_find_replace_state() {
  hReplReFind = hReplReRepl = nullptr;
  gl_repl_start = gl_replall_ct = 0;
  g_owner = ReplOwner::none;
}

}  // namespace wb
