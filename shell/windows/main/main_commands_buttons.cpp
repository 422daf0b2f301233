// Right clicks on the band's buttons of the main window that have a second
// action of their own: the look-up column's second addresses, the window
// sizes of "Gtr", the even split of "Оцветявай" and the cancel label.
#include <string>

#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/popups.h"
#include "shell/windows/main/cancel_command.h"
#include "shell/windows/curation/concat_entry.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

struct SecondAddress {
  int id;
  int template_row;
};
// The right-click template of each look-up button ("Gtr" has none).
constexpr SecondAddress kSecond[] = {
    {1210, opt_row::LINKBACK4}, {1209, opt_row::LINKBACK6}, {1216, opt_row::LINKBACK2},
    {1217, opt_row::LINKBACK3}, {1218, opt_row::LINKBACK5}, {1287, opt_row::LINKBACK9},
    {1215, opt_row::LINKBACK7}, {1220, opt_row::LINKBACK10}, {1219, opt_row::LINKBACK8},
    {1221, opt_row::LINKBACK1}, {1311, opt_row::LINK1B},    {1313, opt_row::LINK2B},
    {1286, opt_row::LINK3B},    {1314, opt_row::LINK4B},    {1316, opt_row::LINK5B},
};

// The second address for a text of the current pane only (2 to 1,023
// characters selected; the text pane is not consulted).
void second_address(int template_row) {
  Pane pane = hReFocus;
  if (pane) SetFocusWB(pane);
  const p::CHARRANGE sel = p::ex_get_sel(pane);
  const long n = sel.cpMax - sel.cpMin;
  // One character selected is told so; nothing selected (or too much), the
  // usual "select first".
  if (n == 1) {
    p::oops_box_w(0, u"Select text longer than 1 char and try again!");
    return;
  }
  std::u16string text;
  if (pane && n >= 2 && n <= 1023) text = p::get_sel_text(pane).substr(0, 511);
  if (text.empty()) {
    p::oops_box_w(0, gl_lang[10]);
    return;
  }
  text = squeeze_blanks(text);
  const char* link = option_text(template_row);
  std::u16string address = cp1251::to_utf16(link ? link : "");
  if (address.empty()) {
    p::oops_box_w(0, u"No link associated with this button, please put some link in settings.txt");
    return;
  }
  const std::u16string t = url_encode(text);
  for (size_t at = address.find(u"XXXXX"); at != std::u16string::npos; at = address.find(u"XXXXX", at + t.size()))
    address.replace(at, 5, t);
  open_web_address(address);
}

// "Gtr": the window's size for the desktop's width, its place kept.
void fit_to_desktop(Window w) {
  p::WindowHost& host = p::window_host();
  const int width = host.desktop_rect().width();
  const p::Rect r = host.window_rect(w);
  int cx = 1280, cy = 720;
  if (width == 1280) cx = 853, cy = 480;
  else if (width == 1536) cx = 1024, cy = 576;
  host.move_window(w, r.left, r.top, cx, cy);
}

}  // namespace

bool main_button_right_click(Window w, int x, int y) {
  for (const SecondAddress& s : kSecond)
    if (IsThisRETheContextNoMenu2(w, s.id, x, y)) {
      second_address(s.template_row);
      return true;
    }
  for (int id : {kBigConcatFast, kBigConcatClitic, kBigConcatPref})
    if (IsThisRETheContextNoMenu2(w, id, x, y)) {
      concat_button(id, 1);
      return true;
    }
  if (IsThisRETheContextNoMenu2(w, kBigGoogleTr, x, y)) {
    fit_to_desktop(w);
    return true;
  }
  if (IsThisRETheContextNoMenu2(w, kBigColoring, x, y)) {
    gl_big_left_ratio = 0.5;
    size_big(w);
    p::window_host().repaint(w);
    return true;
  }
  if (IsThisRETheContextNoMenu2(w, kBigLabelUp, x, y)) {
    cancel_command();
    return true;
  }
  return false;
}

bool main_command_built(int id) {
  switch (id) {
    case kItemLower:
    case kItemUpper:
    case 9787:
    case 9788:
    case 9789:
    case 9790:
    case 9799:
    case 9800:
    case 9801:
    case 9802:
    case kItemStats:
    case kItemNewVersionBig:
    case kItemAboutBig:
    case kItemDonateBig:
      return true;
    default:
      return false;
  }
}

}  // namespace wb
