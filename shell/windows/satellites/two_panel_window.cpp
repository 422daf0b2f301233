/*
 * Makes, fills and runs the dialog that shows one rich text in two panes. show_in_two_panel_window
 * measures the source, creates the dialog when none is open, lays it out and streams one RTF
 * buffer into both panes. tran_proc then turns button presses into work on the right pane, on both
 * panes or on the pane in hReFocus, which a left click in a pane sets. The handles are shared
 * globals, filled during WM_INITDIALOG and emptied on WM_DESTROY, so a pane handle is null outside
 * that span.
 */
#include "shell/windows/satellites/two_panel_window.h"

#include <string>

#include "base/last_file.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/web_pages.h"
#include "dictionary/popup_menus.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/files/pane_streams.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_font.h"
#include "shell/windows/satellites/scanned_pages.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

Pane hTranReLeft = nullptr, hTranReRight = nullptr;
// Pixels kept free under the panes; the label line is placed inside this band, 19 above the client
// bottom.
int gl_bigbottom = 24;

namespace {

p::WindowHost& host() { return p::window_host(); }

// The mouse events matter most here: they make a pane send the EN_MSGFILTER notices from which
// tran_proc learns which pane was clicked.
constexpr std::uint32_t kPaneEvents =
    p::ENM_CHANGE | p::ENM_DRAGDROPDONE | p::ENM_MOUSEEVENTS | p::ENM_SELCHANGE | p::ENM_DROPFILES | p::ENM_LINK;

// Runs when the dialog is made and again before each fill, so an open window that gets a second
// text does not go on with the values of the first.
void reset_text_state() {
  gl_search_start = gl_word_start = 0;
  gl_log.clear();
  gl_log_ct2 = gl_log_ct = 0;
  gl_0A = gl_0D = gl_0D0A = 0;
}

// Runs inside create_dialog. hTran is set at once, before the caller has the return value, so code
// called from here already finds the window.
void init_dialog(Window w) {
  hTran = w;
  host().set_window_icon(w);
  reset_text_state();
  WB_GetDlgItem(w, kTranWrap, "IDC_TRAN_WRAP");
  WB_GetDlgItem(w, kTranLabel, "IDC_TRAN_LABEL");
  hTranReLeft = WB_GetDlgItem(w, kTranLeft, "IDC_TRAN_RE_LEFT") ? host().item_pane(w, kTranLeft) : nullptr;
  hTranReRight = WB_GetDlgItem(w, kTranRight, "IDC_TRAN_RE_RIGHT") ? host().item_pane(w, kTranRight) : nullptr;
  WB_GetDlgItem(w, kTranNov, "IDC_TRAN_NOV");
  host().set_item_checked(w, kTranWrap, true);
  if (!is_maintainer_mode()) host().show_item(w, kTranNov, false);
  p::set_background_color(hTranReLeft, 0xE4E4E4);
  p::set_background_color(hTranReRight, 0xF0F0F0);
  // The panes' shared font, whose stand-in sets stress accents on their
  // letters (the dialog's own face draws them beside).
  for (int id : {kTranLeft, kTranRight}) host().set_item_font(w, id, shared_pane_font());
  for (Pane pn : {hTranReLeft, hTranReRight}) {
    p::set_event_mask(pn, kPaneEvents);
    // 8,388,607 characters; a rich edit control otherwise stops typed text at a far lower default.
    p::ex_limit_text(pn, 0x7FFFFF);
  }
  // A line width of 0 wraps at the pane's edge, which agrees with the box checked above; the
  // kTranWrap command passes 1 to turn wrapping off.
  p::set_target_device(hTranReRight, 0);
  CreateToolTipW(kTranClear, w, u"Изтрий текста в двата панела");
  CreateToolTipW(kTranGoogle, w, u"Търси избраната дума в Google");
  CreateToolTipW(kTranGoogleBg, w, u"Търси избраната дума в Google - само в български сайтове");
  gl_bigtop = 40;
}

// Searches and the page: the current pane, focused; none: nothing (the
// maintainer hears of it).
Pane current_pane() {
  if (!hReFocus) {
    if (is_maintainer_mode()) p::oops_box_w(0, u"NULL hReFocus - wrong!");
    return nullptr;
  }
  hReFocus->set_focus();
  return hReFocus;
}

// A pane without text ends quietly, while a pane that has text but yields no word, for example
// spaces alone, gets the box. The address is built from hReFocus too, so both steps look at the
// same pane.
void web_search(bool bulgarian_only) {
  Pane pane = current_pane();
  if (!pane || pane->text_length() == 0) return;
  const std::u16string address = two_panel_search_address(bulgarian_only);
  if (address.empty()) {
    p::oops_box_w(0, u"Select some text...");
    return;
  }
  open_web_page(hMain, address);
}

void scanned_page() {
  if (auto word = scanned_page_word()) show_nov(*word, 0);
}

// Works on the right pane whichever pane is current. The event mask is 0 during the step, so the
// pane sends no change notices for it, and the old mask is put back afterwards.
void undo_redo(bool undo) {
  if (!hTranReRight) return;
  const std::uint32_t mask = hTranReRight->set_event_mask(0);
  if (undo) hTranReRight->undo();
  else hTranReRight->redo();
  hTranReRight->set_event_mask(mask);
}

void close_window(Window w) {
  // Asked before the window goes, while the pane can still be traced to its dialog.
  if (hReFocus && p::dialog_items().dialog_of(hReFocus) == w) hReFocus = nullptr;
  host().destroy_window(w);
  hTran = 0;
}

std::intptr_t tran_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init_dialog(w); return 0;
    case p::WM_SIZE: size_tran(w); return 0;
    case p::WM_NOTIFY: {
      const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
      // The release of the left button makes the clicked pane the current one for searches.
      if (n && n->notification && n->notification->code == p::EN_MSGFILTER &&
          n->notification->message == p::WM_LBUTTONUP && n->pane)
        hReFocus = n->pane;
      return 0;
    }
    case p::WM_CONTEXTMENU: {
      const int x = p::point_x(lp), y = p::point_y(lp);
      for (int id : {kTranLeft, kTranRight})
        if (IsThisRETheContext(w, id, hMenuPopupAll, x, y)) return 1;
      return 0;
    }
    case p::WM_COMMAND: {
      const int id = int(wp & 0xFFFF);
      // The high word is the notification code. Button clicks and menu picks carry 0; the change
      // notices of the panes carry other codes and end here.
      if (unsigned(wp >> 16) != 0) return 0;
      if (id >= kFirstContextCommand && id <= kLastContextCommand) {
        ContextMenu(wp);
        return 0;
      }
      switch (id) {
        case kTranClear:
          for (Pane pn : {hTranReLeft, hTranReRight})
            if (pn) pn->set_text(u"");
          SetFocusWB(hTranReRight);
          return 0;
        // The narrow layout lasts until the next WM_SIZE, which calls size_tran without the flag
        // and brings the 370 pixel column back.
        case kTranNarrow: size_tran(w, true); return 0;
        case kTranGoogle: web_search(false); return 0;
        case kTranGoogleBg: web_search(true); return 0;
        case kTranNov: scanned_page(); return 0;
        case kTranWrap: p::set_target_device(hTranReRight, host().item_checked(w, kTranWrap) ? 0 : 1); return 0;
        case kTranUndo: undo_redo(true); return 1;
        case kTranRedo: undo_redo(false); return 1;
        case kTranFindReplace: find_replace_from_two_panel(); return 1;
        default: return 0;
      }
    }
    case p::WM_CLOSE: close_window(w); return 1;
    case p::WM_DESTROY:
      // Walks the addresses of the globals so that the globals themselves are cleared. hReFocus is
      // compared first, while the old handle is still there to compare with.
      for (Pane* pn : {&hTranReLeft, &hTranReRight}) {
        if (hReFocus == *pn) hReFocus = nullptr;
        *pn = nullptr;
      }
      if (hTran == w) hTran = 0;
      return 0;
    default: return 0;
  }
}

}  // namespace

p::DialogTemplate two_panel_template() {
  using K = p::ItemKind;
  p::DialogTemplate t;
  t.id = kTranDialog;
  t.cx = 642;
  t.cy = 382;
  t.style = p::kDialogCaption;
  // The places of the two panes and of the label hold until the first size_tran, which moves them;
  // the buttons and the check box stay where they are put here.
  t.items = {
      {kTranLeft, K::pane, u"", 16, 24, 250, 340},
      {kTranRight, K::pane, u"", 269, 24, 371, 340},
      {kTranClear, K::button, u"clr", 1, 25, 14, 13},
      {kTranNarrow, K::button, u"<-", 1, 63, 14, 13},
      {kTranGoogle, K::button, u"G", 1, 221, 14, 13},
      {kTranGoogleBg, K::button, u"Gb", 1, 233, 14, 13},
      {kTranNov, K::button, u"N", 1, 257, 14, 13},
      {kTranUndo, K::button, u"Undo", 174, 8, 32, 12},
      {kTranRedo, K::button, u"Redo", 208, 8, 32, 12},
      {kTranFindReplace, K::button, u"Find+replace", 242, 8, 50, 12},
      {kTranWrap, K::check_box, u"Word Wrap", 427, 10, 53, 10},
      {kTranLabel, K::label, u"", 15, 368, 308, 12},
  };
  return t;
}

// With a client area of 1000 by 600, gl_bigtop 40 and gl_bigbottom 24, the panes are 536 high; the
// left one runs from 24 to 394 and the right one from 397 to 997. Narrow, the left one ends at 244
// and the right one starts at 247, with the same right edge.
void size_tran(Window w, bool narrow) {
  if (w == 0) return;
  const p::Rect rc = host().client_rect(w);
  // A minimised window has no client area; the layout then stays as it was.
  if (rc.width() <= 0 || rc.height() <= 0) return;
  const p::Rect label = host().item_rect(w, kTranLabel);
  host().move_item(w, kTranLabel, rc.left + 24, rc.bottom - 19, label.width(), label.height());
  const int height = std::max(0, rc.bottom - gl_bigbottom - gl_bigtop);
  const int left_width = narrow ? 220 : 370;
  const int right_x = narrow ? 247 : 397;
  const int right_cut = narrow ? 250 : 400;
  host().move_item(w, kTranLeft, rc.left + 24, rc.top + gl_bigtop, left_width, height);
  host().move_item(w, kTranRight, rc.left + right_x, rc.top + gl_bigtop, std::max(0, rc.right - right_cut), height);
}

bool show_in_two_panel_window(Pane source, const std::u16string& title) {
  if (!source) return false;
  int size = 0;
  StreamCheckSize(&size, source);
  // Asked before any window is made or changed, so a No leaves an open window with its old text.
  if (size > 0x200000) {
    const std::u16string ask = u"This is a huge text (" + cp1251::to_utf16(std::to_string(size)) +
                               u" RTF chars). \"Show Big\" could take a few minutes. Should I do it?";
    if (p::message_box(hMain, ask, u"Warning!", p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES) return false;
  }
  if (hTran == 0 || !host().is_window(hTran)) {
    // The call runs init_dialog, which fills the pane handles used below.
    hTran = host().create_dialog(two_panel_template(), tran_proc);
    if (hTran == 0) return false;
    host().move_window(hTran, 40, 20, -1, -1);
  } else {
    host().to_foreground(hTran);
  }
  host().show_window(hTran, p::SW_SHOW);
  size_tran(hTran);
  reset_text_state();
  // The buffer has 65,536 bytes more than the measured size, as room for a second pass that comes
  // out longer; it is then cut to the count the stream returned.
  std::string rtf(size_t(size) + 65536, '\0');
  rtf.resize(StreamRichEditInfoString(rtf.data(), rtf.size(), source));
  p::set_event_mask(hTranReRight, p::get_event_mask(hTranReRight) | p::ENM_CHANGE);
  StreamRtfStringIntoRichEdit(std::string_view(rtf), hTranReLeft);
  StreamRtfStringIntoRichEdit(std::string_view(rtf), hTranReRight);
  p::ex_set_sel(hTranReLeft, 0, 0);
  host().set_item_text(hTran, p::kWindowTitle, title);
  return true;
}

std::u16string two_panel_search_address(bool bulgarian_only) {
  Pane pane = hReFocus;
  if (!pane) return {};
  const p::CHARRANGE sel = pane->get_selection();
  const long n = sel.cpMax - sel.cpMin;
  std::u16string text;
  // A selection of 600 characters gives its first 511; one of 1,500, or a bare caret, falls
  // through to the first word of the current pane.
  if (n >= 3 && n <= 1023) {
    text = pane->get_text_range(sel.cpMin, sel.cpMax).substr(0, 511);
  } else {
    Pane source = (n == 1 || n == 2) && hTranReLeft ? hTranReLeft : pane;
    std::u16string all = source->get_text(p::GT_USECRLF);
    // The first word: up to the first blank or line end.
    const size_t start = all.find_first_not_of(u" \t\r\n");
    if (start != std::u16string::npos) all.erase(0, start);
    // Without a blank the search returns npos, the largest size_t, so the minimum is 511 and
    // substr stops at the end of the text.
    text = all.substr(0, std::min(all.find_first_of(u" \r\n"), size_t(511)));
  }
  // The marks go only from text with one of these vowels: "во'да" becomes "вода", while "don't"
  // keeps its apostrophe.
  bool cyrillic_vowel = false;
  for (char16_t c : text)
    if (std::u16string_view(u"аеоиуАЕОИУ").find(c) != std::u16string_view::npos) cyrillic_vowel = true;
  if (cyrillic_vowel) std::erase_if(text, [](char16_t c) { return c == u'\'' || c == u'`'; });
  text = squeeze_blanks(text);
  if (text.empty()) return {};
  const std::u16string encoded = url_encode(text);
  std::u16string address = std::u16string(kWebSearch);
  // Several words become a quoted phrase. The %22 is added after the encoding, or its percent sign
  // would be encoded again.
  address += text.find(u' ') != std::u16string::npos ? u"%22" + encoded + u"%22" : encoded;
  if (bulgarian_only) address += u"&lr=lang_bg";
  return address.substr(0, 1024);
}

// hTran and gl_bigtop are not touched; init_dialog sets both when the next window is made.
void reset_two_panel_state() {
  hTranReLeft = hTranReRight = nullptr;
  gl_bigbottom = 24;
}

}  // namespace wb
