#include "shell/windows/curation/work_list.h"

#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "base/web_pages.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/text/entry_text.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_buttons.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

std::u16string glob_line_copyW, glob_previous_line_copyW, glob_one_copyW, glob_previous_one_copyW;

namespace {

p::WindowHost& host() { return p::window_host(); }

constexpr std::u16string_view kOneLook = u"https://www.onelook.com/?w=";
constexpr std::u16string_view kWiktionary = u"https://en.wiktionary.org/wiki/";

// Leading blanks dropped, runs of blanks cut to one, a trailing blank dropped.
std::u16string squeezed(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

struct FlagOn {
  FlagOn() { fg_from_add = 1; }
  ~FlagOn() { fg_from_add = 0; }
};

}  // namespace

std::u16string auto_link_address(int box, std::u16string& word) {
  switch (box) {
    case kAddAutoOneLook: return std::u16string(kOneLook) + url_encode(word);
    case kAddAutoWiktionary: return std::u16string(kWiktionary) + url_encode(word);
    case kAddAutoGoogle: {
      word = squeeze_blanks(word);
      const bool phrase = word.find(u' ') != std::u16string::npos;
      const std::u16string q = url_encode(word);
      return std::u16string(kWebSearch) + (phrase ? u"%22" + q + u"%22" : q);
    }
    case kAddAutoGoogleBg: return std::u16string(kWebSearch) + url_encode(word) + u"&lr=lang_bg";
    case kAddAutoE: {
      const char* t = option_text(opt_row::LINKAUTO1);
      std::u16string a = cp1251::to_utf16(t ? t : "");
      if (a.find(u"XXXXX") == std::u16string::npos) return {};
      const std::u16string q = url_encode(word);
      for (size_t at = a.find(u"XXXXX"); at != std::u16string::npos; at = a.find(u"XXXXX", at + q.size()))
        a.replace(at, 5, q);
      return a;
    }
    default: return {};
  }
}

void take_next_line(Window w, bool whole_line) {
  FlagOn busy;
  SetFocusWB(hAddReShort);
  if (!hAddReShort2 || p::get_window_text_length(hAddReShort2) == 0) return;
  std::u16string list = squeezed(p::get_text(hAddReShort2, p::GT_USECRLF));
  if (list.empty()) return;
  if (list.back() != u'\n') {
    list += u"\r\n";
    WideToREdef(hAddReShort2, list);
  }
  const size_t cr = list.find(u'\r');
  const size_t blank = list.find(u' ');
  const std::u16string word = list.substr(0, blank < cr ? blank : cr);
  std::u16string entry = whole_line ? list.substr(0, cr) : word;
  ReplaceAChars(entry);
  if (entry.size() > kEntryTextMax) {
    // The entry field takes 1,023 characters: the line stays in the list.
    p::oops_box_w(w, u"The line is longer than 1,023 characters and stays in the work list.");
    return;
  }
  RemoveTokenFromTheList(list, 0, hAddReShort2);

  glob_previous_line_copyW = glob_line_copyW;
  glob_previous_one_copyW = glob_one_copyW;
  glob_line_copyW = entry;
  glob_one_copyW = word;

  WideToREdef(hAddReShort, entry);
  WideToREdef(hAddReShortCopy, word);
  p::v_scroll(hAddReShort, p::SB_TOP);
  CopyToClipboard(word.c_str());

  bool opened = false;
  std::u16string link_word = word;
  for (int box : {kAddAutoOneLook, kAddAutoWiktionary, kAddAutoGoogle, kAddAutoGoogleBg, kAddAutoE}) {
    if (!host().item_checked(w, box)) continue;
    const std::u16string address = auto_link_address(box, link_word);
    // An "e" template without its marker gives no address: nothing opens,
    // but the box counts as a page opened. After a page that did not open
    // the others are not tried: the box said why.
    opened = true;
    if (!address.empty() && !open_web_page(w, address)) break;
  }
  if (!opened) SetFocusWB(hAddReShort);
  p::ex_set_sel(hAddReShort, -1, -1);
}

void restore_entry(bool previous) {
  FlagOn busy;
  WideToREdef(hAddReShort, previous ? glob_previous_line_copyW : glob_line_copyW);
  const std::u16string first = GetREFirstToken(hAddReShort);
  CopyToClipboard(first.c_str());
}

void keep_first_word() {
  const std::u16string first = GetREFirstToken(hAddReShort);
  WideToREdef(hAddReShort, first);
  p::ex_set_sel(hAddReShort, -1, -1);
  SetFocusWB(hAddReShort);
  // The scanned page of the word opens once the page viewer exists
  // (show_nov over the first page-scan folder).
}

void clear_dictionary_panes() {
  for (Pane pane : {hAddReShort, hAddReShort2, hAddReShort3, hAddReShortCopy, hAddReDictionary, hAddReSaved,
                    hAddReHyphen, hAddReLong, hAddReBg})
    p::set_text_ex(pane, u"", p::ST_DEFAULT);
  if (hMain != 0) host().set_item_text(hMain, kAddLabel, u"");
  SetFocusWB(hAddReShort);
}

void hide_dictionary_window() {
  if (hLive != 0) host().set_item_text(hLive, kLiveMainButton, show_main);
  if (hMain != 0) host().show_window(hMain, p::SW_HIDE);
  if (hBig != 0 && window_makers().main_menu_check) window_makers().main_menu_check(9824, false);
}

void reset_work_list_state() {
  glob_line_copyW.clear();
  glob_previous_line_copyW.clear();
  glob_one_copyW.clear();
  glob_previous_one_copyW.clear();
}

}  // namespace wb
