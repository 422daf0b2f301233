/*
 * Runs the two-pane word window from creation to closing. Creating the dialog runs init through
 * WM_INITDIALOG, which stores the pane handles, applies fonts and limits, places the window and
 * ends in size_info, the one routine that divides the client area. A splitter drag passes through
 * mouse_down, mouse_move and left_up, which share gl_ySizing, g_y_old and g_y_offset with
 * size_info. left_up therefore has to call size_info while gl_ySizing is still set, since that is
 * how the dragged position becomes gl_info_right_ratio. Mouse notices from either pane go to
 * word_info_click, and context-menu commands go to ContextMenu.
 */
#include "shell/windows/info/info_window.h"

#include <cmath>

#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "dictionary/info/word_info.h"
#include "dictionary/popup_menus.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/startup/popups.h"
#include "shell/startup/startup.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_font.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

double gl_info_right_ratio = 0.0;
int gl_info_splitter_height = 3;

namespace {

constexpr COLORREF kTopBackground = 0xF0F0F0, kBottomBackground = 0xE4E4E4;
constexpr long kTextLimit = 0x7FFFFF;

// g_y_old - g_y_offset is the dragged bottom edge of the upper pane. size_info reads it while
// gl_ySizing is set.
int g_y_old = 0, g_y_offset = 0;  // splitter drag: mouse y and its offset from the pane's edge

p::WindowHost& host() { return p::window_host(); }

// A null or empty face name in the settings falls back to the built-in one, so the font has a name
// in either case.
p::FontSpec info_font(int points) {
  const char* face = opt[opt_row::FONT_NAME_INFO].string_value;
  return {cp1251::to_utf16(face && *face ? face : "Microsoft Sans Serif"), points, 500};
}

// Carries the main window from create_info_window to init. init runs inside create_dialog, so this
// must be set before that call.
Window g_main_for_place = 0;

void init(Window w) {
  host().set_window_icon(w);
  host().set_item_text(w, p::kWindowTitle, gl_lang[90]);
  hInfoReTop = host().item_pane(w, kInfoReTop);
  hInfoReBot = host().item_pane(w, kInfoReBot);
  if (hInfoReTop) hInfoReTop->set_background_color(kTopBackground);
  if (hInfoReBot) hInfoReBot->set_background_color(kBottomBackground);
  // The sizes are narrowed to a signed byte, so a stored 0xF6 is used as -10.
  const int sizes[2] = {int(int8_t(gl_FONT_SIZE_INFO_TOP)), int(int8_t(gl_FONT_SIZE_INFO_BOT))};
  int i = 0;
  for (int id : {kInfoReTop, kInfoReBot}) {
    (id == kInfoReTop ? hFontInfoTop : hFontInfoBot) = info_font(sizes[i]);
    // i moves on here and not in the line above, so the stored font and the applied font of one
    // pane get the same size. A font that cannot be set is reported, and the window still opens.
    if (!host().set_item_font(w, id, info_font(sizes[i++])))
      p::message_box(hMain, u"Bad Font", p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
  }
  for (Pane pane : {hInfoReTop, hInfoReBot})
    if (pane) {
      pane->set_event_mask(p::ENM_MOUSEEVENTS);
      pane->set_text_limit(kTextLimit);
    }
  if (hInfoReBot) hInfoReBot->set_target_device(0);
  const p::Rect d = host().desktop_rect();
  const Window m = g_main_for_place;
  // With no live main window the width is 0, which makes info_window_place use its default share.
  const int main_width = m != 0 && host().is_window(m) ? host().window_rect(m).width() : 0;
  const p::Rect r = info_window_place(d.width(), d.height(), main_width);
  host().move_window(w, r.left, r.top, r.width(), r.height());
  // The zero ratio makes size_info choose the default share again, so a reopened window does not
  // keep the last drag.
  gl_info_splitter_height = 3;
  gl_info_right_ratio = 0;
  size_info(w);
}

// Both ends of the strip count as inside: with the upper pane ending at 200 and a height of 3, y
// from 200 to 203 matches.
bool in_strip(Window w, int x, int y) {
  const p::Rect top = host().item_rect(w, kInfoReTop);
  return x >= top.left && x < top.right && y >= top.bottom && y <= top.bottom + gl_info_splitter_height;
}

void mouse_down(Window w, std::intptr_t lp) {
  const int x = p::point_x(lp), y = p::point_y(lp);
  if (!in_strip(w, x, y)) return;
  gl_ySizing = 1;
  // Remembers where in the strip the button went down, so the bar does not jump to the pointer.
  // Pressed at 202 over an edge at 200, the offset is 2, and moving to 250 puts the edge at 248.
  g_y_offset = y - host().item_rect(w, kInfoReTop).bottom;
  g_y_old = y;
  host().set_cursor(w, p::Cursor::size_ns);
}

void mouse_move(Window w, std::uintptr_t keys, std::intptr_t lp) {
  const int x = p::point_x(lp), y = p::point_y(lp);
  host().set_cursor(w, gl_ySizing || in_strip(w, x, y) ? p::Cursor::size_ns : p::Cursor::arrow);
  // The comparison is exact: while Shift or Ctrl is held with the left button, the position and
  // the bar stay where they were.
  if (!gl_ySizing || keys != p::MK_LBUTTON) return;
  g_y_old = y;
  const p::Rect top = host().item_rect(w, kInfoReTop);
  const int bar = y - g_y_offset;
  host().show_drag_bar(w, {top.left, bar, top.right, bar + gl_info_splitter_height});
}

void left_up(Window w) {
  if (!gl_ySizing) return;
  host().hide_drag_bar(w);
  // Must come before gl_ySizing is cleared, because size_info takes the height from the drag and
  // stores the new ratio just while that flag is set.
  size_info(w);
  gl_ySizing = 0;
  host().set_cursor(w, p::Cursor::arrow);
}

void close(Window w) {
  // hReFocus must not outlive the pane it points to, so it is dropped while the pane can still be
  // matched to its window.
  if (hReFocus && p::dialog_items().dialog_of(hReFocus) == w) hReFocus = nullptr;
  host().destroy_window(w);
  if (hInfo == w) hInfo = 0;
  hInfoReTop = hInfoReBot = nullptr;
  // A drag cut short by closing would otherwise make the next window's size_info use the old mouse
  // position.
  gl_ySizing = 0;
  // The main window hidden and no machine-translation window: the main
  // window closes too (and with the dictionary window hidden, the program).
  if (hMachine == 0 && hBig != 0 && !host().is_visible(hBig)) host().send(hBig, p::WM_CLOSE);
}

std::intptr_t notice(std::intptr_t lp) {
  const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
  if (!n || !n->notification || n->notification->code != p::EN_MSGFILTER) return 0;
  if (n->id == kInfoReTop || n->id == kInfoReBot) word_info_click(n->pane, n->notification->message, 7);
  return 0;
}

std::intptr_t proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init(w); return 0;
    case p::WM_SIZE: size_info(w); return 0;
    case p::WM_NOTIFY: return notice(lp);
    case p::WM_CONTEXTMENU: {
      const int x = p::point_x(lp), y = p::point_y(lp);
      for (int id : {kInfoReTop, kInfoReBot})
        if (IsThisRETheContext(w, id, hMenuPopupAll, x, y)) return 1;
      return 0;
    }
    case p::WM_COMMAND: {
      const int id = int(wp & 0xFFFF);
      if (id >= kFirstContextCommand && id <= kLastContextCommand) ContextMenu(wp);
      return 0;
    }
    case p::WM_LBUTTONDOWN: mouse_down(w, lp); return 0;
    case p::WM_MOUSEMOVE: mouse_move(w, wp, lp); return 0;
    case p::WM_LBUTTONUP: left_up(w); return 0;
    case p::WM_CLOSE: close(w); return 1;
    default: return 0;
  }
}

}  // namespace

p::DialogTemplate info_window_template() {
  p::DialogTemplate t;
  t.id = kInfoDialog;
  t.title = u"Dialog";
  t.cx = 224;
  t.cy = 190;
  t.style = p::kDialogCaption | p::kDialogTopmost;
  t.items = {{kInfoReTop, p::ItemKind::pane, u"", 0, 0, 224, 127},
             {kInfoReBot, p::ItemKind::pane, u"", 0, 127, 224, 63}};
  return t;
}

// With a 1920 x 1080 desktop and a main window 1200 wide, r is 0.625, x 1200, y 86, the width 720
// - 10 = 710 and the height 918. Without a main window r is 0.62 and x 1190.
p::Rect info_window_place(int desktop_width, int desktop_height, int main_width) {
  const double W = desktop_width, H = desktop_height;
  const double r = main_width > 0 && W > 0 ? main_width / W : 0.62;
  const int m = desktop_width >= 1536 ? 0 : 8;
  // At the main window's right edge: a window's rectangle here is what is
  // drawn (no invisible border to overlap), so nothing of the main window,
  // its scroll bar least, is covered.
  const int x = int(std::trunc(r * W));
  const int y = int(std::trunc(0.08 * H));
  const int width = int(std::trunc((1 - r) * W + m - 10));
  const int height = int(std::trunc((0.93 - 0.08) * H));
  return {x, y, x + width, y + height};
}

Window create_info_window(Window main) {
  if (hInfo != 0 && host().is_window(hInfo)) return hInfo;
  g_main_for_place = main;
  // Read before the dialog is made and shown, so the pane the user was working in can get the
  // focus back.
  const Pane focus = hReFocus;
  hInfo = host().create_dialog(info_window_template(), proc);
  if (hInfo == 0) return 0;
  host().show_window(hInfo, p::SW_SHOW);
  if (focus) focus->set_focus();
  return hInfo;
}

Window open_info_window(Window main) {
  // Has to be read before create_info_window, which sets hInfo and would make the window look open
  // already.
  const bool was_open = hInfo != 0 && host().is_window(hInfo);
  // The pane whose selection the user made last: the text pane, or the
  // bottom pane when that one is current.
  const Pane source = hReFocus == hBigReBot && hBigReBot ? hBigReBot : hBigReRight;
  const Window info = create_info_window(main);
  if (was_open || info == 0 || !source) return info;
  const p::CHARRANGE sel = source->get_selection();
  if (sel.cpMin != sel.cpMax) GetCleanToken(source, source == hBigReBot ? 77 : 7);
  return info;
}

// At a client height of 500 the default 0.6 gives an upper pane of 300. A drag to 495 is held at
// 97 percent, 485, which leaves 500 - 485 - 3 = 12 for the lower pane; the lower limit is 4
// percent, 20.
void size_info(Window w) {
  const p::Rect cl = host().client_rect(w);
  // A client area without height has nothing to divide, and a ratio computed from it would divide
  // by zero.
  if (cl.height() <= 0) return;
  if (gl_info_right_ratio == 0) gl_info_right_ratio = gl_STRESS_MODE ? 0.4 : 0.6;
  int h = int(std::trunc(cl.bottom * gl_info_right_ratio));
  if (gl_ySizing) h = g_y_old - g_y_offset;
  if (h > 0.97 * cl.bottom) h = int(std::trunc(0.97 * cl.bottom));
  if (0.04 * cl.bottom > h) h = int(std::trunc(0.04 * cl.bottom));
  // Stored after the limits are applied, so later resizes keep the share the user really got.
  if (gl_ySizing) gl_info_right_ratio = double(h) / cl.bottom;
  host().move_item(w, kInfoReTop, 0, 0, cl.right, h);
  host().move_item(w, kInfoReBot, 0, h + gl_info_splitter_height, cl.right, cl.bottom - h - gl_info_splitter_height);
}

void reset_info_window_state() {
  gl_info_right_ratio = 0;
  gl_info_splitter_height = 3;
  g_y_old = g_y_offset = 0;
  g_main_for_place = 0;
}

}  // namespace wb
