/*
 * Runs the output window of the machine-translation and context modes. init fills the title, boxes
 * and menu ticks from the live switches, and command writes the user's changes back to the same
 * switches, so they outlast the window. Refresh does no analysis here but sends kRunAgain to the
 * main window and waits for it. close is the counterpart of the mode being turned on: it destroys
 * the window first and then brings the main window's menu, title, switches and layout back in
 * line.
 */
#include "shell/windows/info/machine_window.h"

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/info/word_info.h"
#include "dictionary/popup_menus.h"
#include "foundation/settings.h"
#include "platform/dialog_items.h"
#include "platform/rich_pane.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"

namespace wb {

namespace p = platform;

namespace {

constexpr COLORREF kBackground = 0xF0F0F0;
constexpr long kTextLimit = 0x7FFFFF;

p::WindowHost& host() { return p::window_host(); }

p::MenuItem tick_item(int id, std::u16string caption, bool checked) {
  p::MenuItem m;
  m.id = id;
  m.caption = std::move(caption);
  m.checkable = true;
  m.checked = checked;
  return m;
}

void init(Window w) {
  host().set_window_icon(w);
  // The mode switches must be set before the window is created, since the title is chosen once,
  // here. It says machine translation if CORPUS_TRANSLATION is 0 and gl_MACHINE_TRANSLATION is
  // set, and context in the other cases.
  const bool machine = option_int(opt_row::CORPUS_TRANSLATION) == 0 && gl_MACHINE_TRANSLATION;
  host().set_item_text(w, p::kWindowTitle, machine ? u"Машинен превод" : u"Контекст");
  host().set_item_text(w, kMachineMixed, u"Смесен текст");
  hMachineRe = host().item_pane(w, kMachineRe);
  hMachineReFilter = host().item_pane(w, kMachineFilter);
  host().set_item_checked(w, kMachineMixed, gl_SHOW_PARALLEL_TRANSLATION != 0);
  host().set_item_checked(w, kMachineOn, gl_MACHINE_ON != 0);
  if (hMachineRe) {
    hMachineRe->set_background_color(kBackground);
    hMachineRe->set_target_device(0);
    // Mouse events are asked for because proc starts the word information from the EN_MSGFILTER
    // notices they cause.
    hMachineRe->set_event_mask(p::ENM_MOUSEEVENTS);
    hMachineRe->set_text_limit(kTextLimit);
  }
  const p::Rect d = host().desktop_rect();
  const p::Rect r = host().window_rect(w);
  // Puts the window in the desktop's lower right corner, 40 pixels above the bottom: a 640 x 300
  // window on a 1920 x 1080 desktop goes to 1280, 740.
  host().move_window(w, d.right - r.width(), d.bottom - r.height() - 40, -1, -1);
  p::MenuItem options;
  options.caption = u"Опции";
  options.items = {tick_item(kItemFastTranslation, u"Бърз превод", gl_MACH_FAST != 0), p::menu_separator(),
                   tick_item(kItemStripTimecode, u"Генерирай .srt файл без тайминга", gl_STRIP_TIMECODE != 0)};
  host().set_menu_bar(w, {options});
  size_machine(w);
}

// The menu's tick is taken as the present state and the switch follows it, so both agree
// afterwards even if they differed before.
void flip(Window w, int id, uint8_t& flag) {
  const bool now = !host().menu_item(w, id).checked;
  host().check_menu_item(w, id, now);
  flag = now ? 1 : 0;
}

void clear_output() {
  if (!hMachineRe) return;
  // set_event_mask returns the mask it replaces. Notices are off while the text is emptied, and
  // the old mask has to be put back or clicks in the pane would stop starting the word
  // information.
  const uint32_t mask = hMachineRe->set_event_mask(0);
  p::set_text_ex(hMachineRe, u"", p::ST_DEFAULT);
  hMachineRe->set_event_mask(mask);
  SetFocusWB(hMachineRe);
}

std::intptr_t command(Window w, std::uintptr_t wp) {
  const int id = int(wp & 0xFFFF);
  // Context-menu commands are taken out first by their range, and ContextMenu gets the whole wp,
  // not just the id.
  if (id >= kFirstContextCommand && id <= kLastContextCommand) {
    ContextMenu(wp);
    return 0;
  }
  switch (id) {
    case kMachineClear: clear_output(); return 0;
    case kMachineMixed: gl_SHOW_PARALLEL_TRANSLATION = host().item_checked(w, kMachineMixed) ? 1 : 0; return 0;
    case kMachineOn: gl_MACHINE_ON = host().item_checked(w, kMachineOn) ? 1 : 0; return 0;
    case kMachineRefresh:
      // Disabled while the run lasts, so that it cannot start inside itself.
      host().enable_item(w, kMachineRefresh, false);
      if (hBig != 0) host().send(hBig, p::WM_COMMAND, kRunAgain, 0);
      // send returns after the main window has handled the command, and this window may have been
      // closed by then, so it is checked before its button is touched.
      if (host().is_window(w)) host().enable_item(w, kMachineRefresh, true);
      return 1;
    case kItemFastTranslation: flip(w, id, gl_MACH_FAST); return 0;
    case kItemStripTimecode: flip(w, id, gl_STRIP_TIMECODE); return 0;
    default: return 0;
  }
}

// Safe to reach with the main window already gone: each call on hBig is guarded by main, while the
// switches are reset in either case.
void close(Window w) {
  if (hReFocus && p::dialog_items().dialog_of(hReFocus) == w) hReFocus = nullptr;
  host().destroy_window(w);
  if (hMachine == w) hMachine = 0;
  hMachineRe = hMachineReFilter = nullptr;
  const bool main = hBig != 0 && host().is_window(hBig);
  // Punctuation checking is switched on again just when hBgText is 0; otherwise both the tick and
  // the switch stay as they are.
  if (hBgText == 0) {
    if (main) host().check_menu_item(hBig, kItemCheckPunctuation, true);
    gl_CHECK_PUNCTUATION = 1;
  }
  gl_MACHINE_TRANSLATION = gl_SHOW_CONTEXT = 0;
  if (main) {
    host().check_menu_item(hBig, kItemMachineTranslation, false);
    host().check_menu_item(hBig, kItemShowContext, false);
    host().set_item_text(hBig, p::kWindowTitle, WBtitleS);
  }
  WBtitleCurrentBig = WBtitleS;
  // Outside the maintainer mode text colouring is forced on, and the box, hBigColoring and
  // gl_TEXT_COLORING are set together so that they agree. A maintainer keeps the present choice.
  if (!is_maintainer_mode()) {
    if (main) host().set_item_checked(hBig, kBigColoring, true);
    hBigColoring.checked = 1;
    gl_TEXT_COLORING = 1;
  }
  // Comes last, when the pane handles, switches and title are already those of a main window
  // without this one.
  if (main) size_big(hBig);
}

std::intptr_t proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init(w); return 0;
    case p::WM_SIZE: size_machine(w); return 0;
    case p::WM_NOTIFY: {
      const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
      // The id test leaves out the filter pane, so a click there starts no word information.
      if (n && n->notification && n->notification->code == p::EN_MSGFILTER && n->id == kMachineRe)
        word_info_click(n->pane, n->notification->message, 9);
      return 0;
    }
    case p::WM_CONTEXTMENU: {
      const int x = p::point_x(lp), y = p::point_y(lp);
      for (int id : {kMachineRe, kMachineFilter})
        if (IsThisRETheContext(w, id, hMenuPopupAll, x, y)) return 1;
      return 0;
    }
    case p::WM_COMMAND: return command(w, wp);
    case p::WM_CLOSE: close(w); return 1;
    default: return 0;
  }
}

}  // namespace

// The positions here are dialog units and serve as the start. size_machine moves the output pane,
// the clear button and the status line, while the other controls stay where the template puts
// them.
p::DialogTemplate machine_window_template() {
  p::DialogTemplate t;
  t.id = kMachineDialog;
  t.title = u"Dialog";
  t.cx = 420;
  t.cy = 134;
  t.style = p::kDialogCaption;
  t.items = {{kMachineRe, p::ItemKind::pane, u"", 14, 23, 406, 94},
             {kMachineClear, p::ItemKind::button, u"clr", 0, 23, 14, 13},
             {kMachineMixed, p::ItemKind::check_box, u"смесен текст", 48, 2, 64, 10},
             {kMachineRefresh, p::ItemKind::button, u"Refresh", 120, 2, 32, 12},
             {kMachineFilter, p::ItemKind::pane, u"", 191, 0, 89, 22},
             {0, p::ItemKind::label, u"filter:", 170, 2, 18, 8},
             {kMachineStatusLine, p::ItemKind::label, u"", 16, 118, 360, 12},
             {kMachineOn, p::ItemKind::check_box, u"on", 19, 2, 24, 10}};
  return t;
}

Window create_machine_window() {
  if (hMachine != 0 && host().is_window(hMachine)) return hMachine;
  hMachine = host().create_dialog(machine_window_template(), proc);
  // With gl_ENGLISH_TEST set the window is created but left hidden; hMachine and its panes are
  // valid all the same.
  if (hMachine != 0 && !gl_ENGLISH_TEST) host().show_window(hMachine, p::SW_SHOW);
  return hMachine;
}

void size_machine(Window w) {
  const p::Rect cl = host().client_rect(w);
  // Without a client height the pane's height would come out negative, so the controls keep their
  // places.
  if (cl.height() <= 0) return;
  const p::Rect f = host().item_rect(w, kMachineFilter);
  const p::Rect k = host().item_rect(w, kMachineClear);
  const p::Rect l = host().item_rect(w, kMachineStatusLine);
  host().move_item(w, kMachineClear, k.left, f.bottom + 2, k.width(), k.height());
  host().move_item(w, kMachineStatusLine, k.right + 2, cl.bottom - l.height() - 2, l.width(), l.height());
  host().move_item(w, kMachineRe, k.right + 2, f.bottom + 2, cl.right - k.right - 4,
                   cl.bottom - l.height() - f.bottom - 6);
}

}  // namespace wb
