/*
 * Builds the main text window and turns its messages into commands and analysis runs. A change
 * notice from the text pane reaches main_proc, which calls run_text; that hands the pane to
 * translate_text and keeps the analysed text in bf_GL. Refresh sends the same notice instead of
 * calling run_text itself. The pane globals tie the parts together: init_panes fills them while
 * the dialog is being created, and close_main_window nulls them, which is how a run still in
 * progress learns that its window has gone. g_running and g_pending keep runs from overlapping.
 */
#include "shell/windows/main_window.h"

#include <algorithm>
#include <filesystem>
#include <ctime>

#include "base/live_settings.h"
#include "foundation/common.h"
#include "foundation/settings.h"
#include "pipeline/text_run.h"
#include "pipeline/token_tables.h"
#include "platform/dialog_items.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "shell/files/opened_files.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"

namespace wb {

namespace p = platform;

uint8_t gl_info_printed = 0;
std::string bf_GL;
double gl_big_left_ratio = 0.0;
double gl_big_right_ratio = 0.0;
int gl_main_runs = 0;

namespace {

constexpr int kLabelUp = 1276, kLabel = 1179;
// Heights and gap in client-area units for size_big; they are unrelated to the dialog units in
// main_template.
constexpr int kTopBar = 26, kStatusBar = 20, kSplitter = 3;

bool g_running = false;  // a run of the main window is in progress
bool g_pending = false;  // a change came meanwhile: run once more after it

p::WindowHost& host() { return p::window_host(); }

p::DialogItem item(int id, p::ItemKind kind, std::u16string caption, int x, int y, int cx, int cy) {
  p::DialogItem i;
  i.id = id;
  i.kind = kind;
  i.caption = std::move(caption);
  i.x = x;
  i.y = y;
  i.cx = cx;
  i.cy = cy;
  return i;
}

// The positions here are only a start: size_big moves all nine items once the client area has a
// size, so a new item needs a move there too.
p::DialogTemplate main_template() {
  p::DialogTemplate t;
  t.id = kMainDialog;
  t.cx = 643;
  t.cy = 382;
  t.style = p::kDialogCaption;
  t.items = {item(kBigClear, p::ItemKind::button, u"clr", 2, 2, 20, 12),
             item(kBigRefresh, p::ItemKind::button, u"Refresh", 24, 2, 40, 12),
             item(kBigUndo, p::ItemKind::button, u"Undo", 66, 2, 30, 12),
             item(kBigRedo, p::ItemKind::button, u"Redo", 98, 2, 30, 12),
             item(kLabelUp, p::ItemKind::label, u"lab2", 132, 4, 200, 10),
             item(kBigReLeft, p::ItemKind::pane, u"", 0, 16, 257, 350),
             item(kBigReRight, p::ItemKind::pane, u"", 260, 16, 383, 320),
             item(kBigReBot, p::ItemKind::pane, u"", 260, 340, 383, 26),
             item(kLabel, p::ItemKind::label, u"Status line", 0, 370, 643, 10)};
  return t;
}

// Fills the pane globals that the rest of the window works through. A pane that could not be had
// stays null, hence the test before each use.
void init_panes(Window w) {
  hBigReLeft = host().item_pane(w, kBigReLeft);
  hBigReRight = host().item_pane(w, kBigReRight);
  hBigReBot = host().item_pane(w, kBigReBot);
  hBigLabel = p::dialog_items().get_dlg_item(w, kLabel);
  host().set_item_text(w, kLabelUp, u"");
  host().set_item_text(w, kLabel, u"(status)");
  int right = option_int(opt_row::COLOR_RIGHT);
  // Zero counts as "not set" and gives light grey, so this option cannot ask for black.
  if (hBigReRight) hBigReRight->set_background_color(p::COLORREF(right ? right : 0xDCDCDC));
  for (Pane pane : {hBigReLeft, hBigReBot})
    if (pane) pane->set_background_color(0xE4E4E4);
  if (hBigReLeft) hBigReLeft->set_event_mask(0x120010);
  for (Pane pane : {hBigReRight, hBigReBot})
    if (pane) {
      pane->set_event_mask(0x41A0011);
      pane->set_target_device(0);
    }
  for (Pane pane : {hBigReLeft, hBigReRight, hBigReBot})
    if (pane) {
      // 0x7FFFFF is 8,388,607 positions; a rich edit's own default limit is far lower and would
      // stop long texts.
      pane->set_text_limit(0x7FFFFF);
      // OR adds the option to those already set. With it the selection survives the loss of focus,
      // for instance when a button is clicked.
      pane->set_options(p::ECOOP_OR, p::ECO_SAVESEL);
    }
  // These globals outlive the window, so a window made again must not inherit positions and counts
  // from the last one.
  gl_search_start = gl_word_start = 0;
  gl_log.clear();
  gl_log_ct = gl_log_ct2 = 0;
  gl_0A = gl_0D = gl_0D0A = 0;
}

p::MenuItem menu_item(int id, std::u16string caption, bool enabled = true) {
  p::MenuItem m;
  m.id = id;
  m.caption = std::move(caption);
  m.enabled = enabled;
  return m;
}

p::MenuItem submenu(std::u16string caption, std::vector<p::MenuItem> items) {
  p::MenuItem m;
  m.caption = std::move(caption);
  m.items = std::move(items);
  return m;
}

// The File and Format menus. Commands whose handlers are not built are
// shown greyed.
std::vector<p::MenuItem> main_menus() {
  // Both switches are read while the menu is built, once per window at WM_INITDIALOG; a later
  // change does not alter a menu already shown.
  const bool english = gl_ENGLISH_VERSION != 0;
  const bool maintainer = is_maintainer_mode();
  std::vector<p::MenuItem> file;
  if (english) {
    file = {menu_item(kItemOpen, u"Open\tCtrl+O", false), menu_item(kItemSave, u"Save\tCtrl+S", false),
            menu_item(kItemSaveUtf8, u"Save as UTF-8", false)};
    if (maintainer) file.push_back(menu_item(kItemSaveUtf16, u"Save as UTF-16", false));
  } else {
    file = {menu_item(kItemOpen, u"Отвори\tCtrl+O", false), menu_item(kItemSave, u"Запиши\tCtrl+S", false),
            menu_item(kItemSaveUtf8, u"Запиши като UTF-8 файл", false)};
    if (maintainer) file.push_back(menu_item(kItemSaveUtf16, u"Запиши като UTF-16 файл", false));
    file.push_back(p::menu_separator());
    std::u16string recent = read_recent_file();
    // With an error code, exists reports a bad or unreachable path as a plain false instead of
    // throwing, and the menu then simply has no recent entry.
    std::error_code ec;
    if (!recent.empty() && std::filesystem::exists(std::filesystem::path(recent), ec)) {
      file.push_back(menu_item(kItemRecent, recent));
      file.push_back(p::menu_separator());
    }
    file.push_back(menu_item(kItemSaveBookmark, u"Запомни избрания текст като маркер"));
    file.push_back(menu_item(kItemLoadBookmark, u"Отиди на запомнения маркер"));
  }
  std::vector<p::MenuItem> format;
  if (english) {
    format = {menu_item(9794, u"Font", false), menu_item(9795, u"Font (current panel)", false)};
  } else {
    format = {menu_item(9794, u"Шрифт", false), menu_item(9795, u"Шрифт на текущия панел", false),
              menu_item(9796, u"Размер 8 на долния панел", false), p::menu_separator(),
              menu_item(9797, u"Превърни в малки букви", false),
              menu_item(9798, u"Превърни в ГЛАВНИ БУКВИ", false)};
  }
  return {submenu(english ? u"File" : u"Файл", std::move(file)),
          submenu(english ? u"Format" : u"Формат", std::move(format))};
}

void focus_current_pane() {
  if (hReFocus) hReFocus->set_focus();
}

// The path is read and tested again because the file may have gone since the menu was built.
void open_recent_file() {
  std::u16string recent = read_recent_file();
  std::error_code ec;
  if (recent.empty() || !std::filesystem::exists(std::filesystem::path(recent), ec)) return;
  if (hBigReRight) dropped_file(nullptr, hBigReRight, recent.c_str());
}

double cpu_seconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// One run over the whole text of the text pane.
void run_text(Window w) {
  // The flag is used up by the one change it covers. It is tested before the running flags, so a
  // change swallowed here leaves no pending run behind.
  if (gl_info_printed) {
    gl_info_printed = 0;
    return;
  }
  // Changes fold into one flag: three of them during a run of this window give one further run,
  // not three.
  if (g_running || gl_translate_text_running) {
    g_pending = true;
    return;
  }
  // Cleared before the empty test, so a pane that was emptied does not leave the previous text in
  // bf_GL.
  bf_GL.clear();
  Pane pane = hBigReRight;
  if (!pane || p::get_window_text_length(pane) == 0) return;
  g_running = true;
  ++gl_main_runs;
  const std::uint32_t mask = pane->set_event_mask(0);
  gl_search_start = 0;
  // Dropped or pasted text is new, so the caret goes to the start. For an edit the selection and
  // the top line are remembered, to be put back after the run.
  const bool from_outside = fg_from_dropped || fg_from_clipboard;
  p::CHARRANGE sel{0, 0};
  long first_line = 0;
  if (from_outside) {
    p::ex_set_sel(pane, 0, 0);
  } else {
    sel = p::ex_get_sel(pane);
    first_line = pane->first_visible_line();
  }
  pane->set_redraw(false);
  gl_start_time_text = cpu_seconds();
  gl_start_time_text3 = wordbench_mdate();
  std::string text;
  const bool from_file = fg_from_dropped && !gl_droppedW.empty();
  // The cancel request holds for one run: it is cleared here, the fast variant runs without the
  // wide text, and the next change gets a full report again.
  if (gl_cancel) {
    gl_cancel = 0;
    host().set_item_text(w, kLabelUp, u"");
    translate_text(pane, hBigReLeft, hBigLabel, text, 0, nullptr, nullptr, 1, kTagMainFast);
  } else {
    std::u16string wide;
    translate_text(pane, hBigReLeft, hBigLabel, text, 0, &wide, nullptr, 0, kTagMainReport);
  }
  bf_GL = std::move(text);
  // A run over an opened file makes it the recent file.
  if (from_file) {
    host().set_menu_item_text(w, kItemRecent, gl_droppedW);
    save_recent_file();
  }
  // The window may be gone: the run lets events through while it works.
  if (hBigReRight == pane) {
    pane->set_redraw(true);
    pane->invalidate();
    // A caret at the very start is not restored, and neither is the scroll position that goes with
    // it.
    if (!from_outside && !(sel.cpMin == 0 && sel.cpMax == 0)) {
      p::ex_set_sel(pane, sel);
      pane->line_scroll(first_line - pane->first_visible_line());
    }
    // The mask comes back last, so that nothing done to the pane above is announced as a change
    // and starts another run.
    pane->set_event_mask(mask);
  }
  // These are reset before the pending run below, which must treat the text as an edit and keep
  // the caret. g_running must be false by then too, or the nested call would only mark itself
  // pending and return.
  fg_from_dropped = fg_from_clipboard = 0;
  g_running = false;
  if (g_pending && hBigReRight == pane) {
    g_pending = false;
    run_text(w);
  }
  // Also reached when the window has closed: a request left standing would give the next window a
  // run nobody asked for.
  g_pending = false;
}

// 1172 "clr": the three panes emptied without a run, the title, status
// line and label back, the main token table and the last text released.
void clear_panes(Window w) {
  // Each pane gets its own mask back, because init_panes gives the left pane a different one from
  // the other two.
  for (Pane pane : {hBigReLeft, hBigReRight, hBigReBot}) {
    if (!pane) continue;
    std::uint32_t mask = pane->set_event_mask(0);
    pane->set_text(u"");
    pane->set_event_mask(mask);
  }
  host().set_item_text(w, p::kWindowTitle, WBtitleCurrentBig);
  host().set_item_text(w, kLabel, u"");
  host().set_item_text(w, kLabelUp, u"");
  clear_main_token_table();
  bf_GL.clear();
  if (hBigReRight) hBigReRight->set_focus();
  gl_fg_Poveche_ot_edna_tabulacia = 0;
}

// 1212 "Undo" and 1213 "Redo" in the text pane; neither starts a run.
void undo_redo(bool undo) {
  Pane pane = hBigReRight;
  if (!pane) return;
  // With notices off, the report and bf_GL go on describing the text before the step until the
  // next edit or Refresh.
  std::uint32_t mask = pane->set_event_mask(0);
  if (undo) pane->undo();
  else pane->redo();
  pane->set_event_mask(mask);
  pane->set_focus();
}

// Ownership of the focus is settled first, while the window still exists to be asked. Nulling the
// panes after the destruction makes run_text, if it is still on the stack, skip its restoring
// steps and its pending run.
void close_main_window(Window w) {
  auto belongs = [w](Pane pane) { return pane && p::dialog_items().dialog_of(pane) == w; };
  if (belongs(hReFocus)) hReFocus = nullptr;
  host().destroy_window(w);
  if (hBig == w) hBig = 0;
  hBigReLeft = hBigReRight = hBigReBot = nullptr;
  hBigLabel = 0;
  // The second window goes down with this one, and the focus pointer is tested again because it
  // may point into that window instead.
  if (hMachine != 0) {
    if (hReFocus && p::dialog_items().dialog_of(hReFocus) == hMachine) hReFocus = nullptr;
    host().destroy_window(hMachine);
    hMachine = 0;
  }
  // Without hMain the dictionary window is closed directly. A hidden hMain is told to close, since
  // the user could not reach it; a visible one stays open.
  if (hMain == 0) close_dictionary_window();
  else if (!host().is_visible(hMain)) host().send(hMain, p::WM_CLOSE);
}

std::intptr_t main_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t) {
  switch (msg) {
    case p::WM_INITDIALOG:
      // The menu bar is set before size_big measures the client area, because a menu takes height
      // from it. The panes must also be known before they are laid out.
      host().set_menu_bar(w, main_menus());
      init_panes(w);
      size_big(w);
      return 0;
    case p::WM_SIZE:
      size_big(w);
      return 0;
    case p::WM_COMMAND: {
      // The low word names the control or menu item, the high word the notice; a button click has
      // notice 0.
      const unsigned id = unsigned(wp & 0xFFFF), code = unsigned(wp >> 16);
      if (id == unsigned(kBigReRight)) {
        if (code == p::EN_CHANGE) run_text(w);
      } else if (id == unsigned(kBigClear) && code == 0) {
        clear_panes(w);
      } else if ((id == unsigned(kBigUndo) || id == unsigned(kBigRedo)) && code == 0) {
        undo_redo(id == unsigned(kBigUndo));
        return 1;
      } else if (id == unsigned(kBigRefresh) && code == 0) {
        // kRunAgain splits into 0x0493 = 1171, the text pane, and 0x0300, EN_CHANGE, so Refresh
        // takes the same branch as typing and obeys the same running and pending rules.
        host().send(w, p::WM_COMMAND, kRunAgain, 0);
        if (hBigReLeft) hBigReLeft->set_focus();
        return 1;
      } else if (id == unsigned(kItemRecent)) {
        open_recent_file();
      } else if (id == unsigned(kItemSaveBookmark)) {
        save_bookmark();
        focus_current_pane();
      } else if (id == unsigned(kItemLoadBookmark)) {
        load_bookmark();
        focus_current_pane();
      }
      return 0;
    }
    case p::WM_CLOSE:
      close_main_window(w);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// Example for a 1000 by 600 client area with the default ratios: the left pane is 400 wide and the
// right side starts at 403 with 597. Between 26 and 580 there are 554 units of height; the text
// pane takes 515, and the bottom pane starts at 544 with 36, ending at 580.
void size_big(Window w) {
  p::Rect c = host().client_rect(w);
  // A minimised window has no client area; leaving early keeps the last layout and avoids negative
  // sizes.
  if (c.width() <= 0 || c.height() <= 0) return;
  // A left ratio outside 0 to 1 falls back to the default, whereas the right one does so only at
  // exactly 0 and is otherwise clamped. The corrected values stay in the globals.
  if (gl_big_left_ratio <= 0 || gl_big_left_ratio >= 1) gl_big_left_ratio = 0.4;
  if (gl_big_right_ratio == 0) gl_big_right_ratio = 0.93;
  gl_big_right_ratio = std::clamp(gl_big_right_ratio, 0.04, 0.97);
  const int top = kTopBar, bottom = c.height() - kStatusBar;
  const int left_w = int(gl_big_left_ratio * c.width());
  const int right_x = left_w + kSplitter, right_w = c.width() - right_x;
  const int right_h = bottom - top;
  const int text_h = int(gl_big_right_ratio * right_h);
  host().move_item(w, kBigReLeft, 0, top, left_w, right_h);
  host().move_item(w, kBigReRight, right_x, top, right_w, text_h);
  host().move_item(w, kBigReBot, right_x, top + text_h + kSplitter, right_w, right_h - text_h - kSplitter);
  host().move_item(w, kLabel, 4, bottom + 2, c.width() - 8, kStatusBar - 4);
  host().move_item(w, kBigClear, 2, 2, 40, kTopBar - 4);
  host().move_item(w, kBigRefresh, 46, 2, 70, kTopBar - 4);
  host().move_item(w, kBigUndo, 120, 2, 60, kTopBar - 4);
  host().move_item(w, kBigRedo, 184, 2, 60, kTopBar - 4);
  host().move_item(w, kLabelUp, 252, 4, c.width() - 256, kTopBar - 8);
}

Window create_main_window() { return host().create_dialog(main_template(), main_proc); }

void register_main_window() {
  window_makers().main_window = create_main_window;
  // Does nothing while hBig is 0, as after close_main_window, so callers need not know whether the
  // window is open.
  window_makers().main_menu_check = [](int item, bool checked) {
    if (hBig != 0) host().check_menu_item(hBig, item, checked);
  };
}

// Resets only the counters, ratios and run flags; the pane globals belong to init_panes and
// close_main_window.
void reset_main_window_state() {
  gl_info_printed = 0;
  bf_GL.clear();
  gl_big_left_ratio = gl_big_right_ratio = 0.0;
  gl_main_runs = 0;
  gl_fg_Poveche_ot_edna_tabulacia = 0;
  g_running = g_pending = false;
}

}  // namespace wb
