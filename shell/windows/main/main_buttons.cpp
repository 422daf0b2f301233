/*
 * Turns the selection of a pane into a web address for a look-up button and opens it, and carries
 * out a few direct actions on the panes and windows: paste, minimise, change of case and enabling
 * of buttons. A look-up goes from selection to squeezed text, to percent-encoded text, to an
 * address built by button id, and last through one check of the scheme before the browser gets it.
 * The panes come from shared handles, with hReFocus as the current one and hBigReRight as the
 * fallback.
 */
#include "shell/windows/main/main_buttons.h"

#include <algorithm>
#include <array>

#include "base/interface_texts.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/web_pages.h"
#include "dictionary/dictionary_state.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/clipboard.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/curation/curation_commands.h"
#include "shell/windows/main/main_controls.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

p::WindowHost& host() { return p::window_host(); }

constexpr std::u16string_view kSearchAll = u"https://www.google.com/search?&hl=en&safe=off&q=";
constexpr std::u16string_view kNews = u"https://news.google.com/news?&hl=en&lr=&safe=on&sa=N&tab=wn&q=";
constexpr std::u16string_view kImages = u"https://images.google.com/images?hl=en&safe=on&q=";
constexpr std::u16string_view kWikipedia = u"https://en.wikipedia.org/wiki/";
constexpr std::u16string_view kWikipediaBg = u"https://bg.wikipedia.org/wiki/";
constexpr std::u16string_view kWiktionary = u"https://en.wiktionary.org/wiki/";
constexpr std::u16string_view kOneLook = u"https://www.onelook.com/?w=";
constexpr std::u16string_view kTranslate = u"https://translate.google.com/?hl=en&tab=TT&sl=en&tl=bg&text=";
// Already in encoded form because it is put around text that url_encode has finished with; passed
// through the encoder itself it would come out as %2522.
constexpr std::u16string_view kQuote = u"%22";

struct Programmable {
  int id;
  int link_row;
};
// Pairs a button id with the settings row that holds its address template. An id here must also
// stand in kLookups for is_web_button to accept it.
constexpr Programmable kProgrammable[] = {{1311, opt_row::LINK1}, {1313, opt_row::LINK2}, {1286, opt_row::LINK3},
                                          {1314, opt_row::LINK4}, {1316, opt_row::LINK5}};

// 1214 is listed although web_address has no case for it: web_lookup handles it before an address
// is asked for.
constexpr int kLookups[] = {1209, 1210, 1214, 1215, 1216, 1217, 1218, 1219, 1220, 1221, 1287,
                            1311, 1313, 1286, 1314, 1316};

// Buttons that wait for a window the program lacks (none now).
constexpr std::array<WaitingButton, 0> kWaiting{};

// The current pane, focused; none: the maintainer hears of it.
Pane current_pane() {
  if (!hReFocus) {
    if (is_maintainer_mode()) p::oops_box_w(0, u"NULL hReFocus - wrong!");
    return nullptr;
  }
  SetFocusWB(hReFocus);
  return hReFocus;
}

// substr cuts at the end of a shorter string, so an empty or very short address simply fails the
// comparison.
bool starts_with_web_scheme(std::u16string_view a) {
  return cp1251::icmp(a.substr(0, 7), u"http://") == 0 || cp1251::icmp(a.substr(0, 8), u"https://") == 0;
}

// Both the left-click look-ups and open_web_address end here, so the scheme is checked after any
// template from the settings has been filled in.
void open_address(const std::u16string& address) {
  if (!starts_with_web_scheme(address)) {
    p::oops_box_w(0, u"Only http:// and https:// links can be opened: " + address);
    return;
  }
  open_web_page(hMain, address);
}

const std::u16string& no_text_message() { return gl_lang[10]; }

}  // namespace

void open_web_address(const std::u16string& address) { open_address(address); }

std::u16string url_encode(std::u16string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = cp1251::utf16_to_utf8(text);
  std::u16string out;
  // Three characters per byte is the worst case, when every byte becomes %XX.
  out.reserve(utf8.size() * 3);
  // The byte must be unsigned: c >> 4 then stays within 0 to 15 as an index into kHex. For é the
  // bytes C3 A9 give %C3%A9.
  for (unsigned char c : utf8) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += char16_t(c);
    } else {
      out += u'%';
      out += char16_t(kHex[c >> 4]);
      out += char16_t(kHex[c & 15]);
    }
  }
  return out;
}

std::u16string squeeze_blanks(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'_') c = u' ';
    // A blank is dropped at the start or after another blank, so at most one can remain at the end
    // for the pop below. "_a__b_" becomes "a b". Tabs and line breaks pass unchanged.
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

bool is_web_button(int id) { return std::find(std::begin(kLookups), std::end(kLookups), id) != std::end(kLookups); }

// The searches take the text as a quoted phrase, the encyclopedia, dictionary and programmable
// addresses take it bare. For "red fox", 1210 ends in %22red%20fox%22 and 1215 in red%20fox.
std::u16string web_address(int id, std::u16string_view text) {
  const std::u16string t = url_encode(text);
  const std::u16string quoted = std::u16string(kQuote) + t + std::u16string(kQuote);
  switch (id) {
    case 1210: return std::u16string(kWebSearch) + quoted;
    case 1209: return std::u16string(kWebSearch) + quoted + u"&lr=lang_bg";
    case 1216: return std::u16string(kSearchAll) + quoted + u"+site%3Anytimes.com";
    case 1217: return std::u16string(kSearchAll) + quoted + u"+site%3Abbc.co.uk";
    case 1218: return std::u16string(kNews) + quoted;
    case 1287: return std::u16string(kImages) + quoted;
    case 1215: return std::u16string(kWikipedia) + t;
    case 1220: return std::u16string(kWikipediaBg) + t;
    case 1219: return std::u16string(kWiktionary) + t;
    case 1221: return std::u16string(kOneLook) + t;
    default: break;
  }
  for (const Programmable& pr : kProgrammable) {
    if (pr.id != id) continue;
    const char* link = option_text(pr.link_row);
    // A row without text gives an empty address, which web_lookup reports as a missing link.
    std::u16string a = cp1251::to_utf16(link ? link : "");
    // The search resumes after the inserted text, so a selection that itself contains XXXXX is not
    // replaced again without end.
    for (size_t at = a.find(u"XXXXX"); at != std::u16string::npos; at = a.find(u"XXXXX", at + t.size()))
      a.replace(at, 5, t);
    return a;
  }
  return {};
}

std::u16string translate_address(std::u16string_view selection) {
  std::u16string t;
  for (size_t i = 0; i < selection.size(); ++i) {
    char16_t c = selection[i];
    if (c == u'_') c = u' ';
    else if (c == u'"') c = u'\'';
    if (c == u'\r') {
      // Breaks are taken in pairs from the left: "a\r\rb\rc" becomes "a\n\nb c", and three in a
      // row become two line breaks and a blank. The second one of a pair is skipped by the extra
      // step of i.
      if (i + 1 < selection.size() && selection[i + 1] == u'\r') {
        t += u"\n\n";
        ++i;
      } else {
        t += u' ';
      }
      continue;
    }
    t += c;
  }
  return std::u16string(kTranslate) + url_encode(t);
}

void web_lookup(Window w, int id) {
  Pane pane = current_pane();
  if (!pane) return;
  if (id == 1214) {
    const p::CHARRANGE sel = p::ex_get_sel(pane);
    const long n = sel.cpMax - sel.cpMin;
    // Translation has its own limits, 3 to 1048575 characters, and skips both the fallback to the
    // text pane and the squeezing, which would lose nothing but blanks needed here as they are.
    if (n < 3 || n > 1048575) {
      p::oops_box_w(0, no_text_message());
      return;
    }
    open_address(translate_address(p::get_sel_text(pane)));
    return;
  }
  p::CHARRANGE sel = p::ex_get_sel(pane);
  // The text pane is consulted only when the current pane has nothing selected and w is visible;
  // the selection is then read again, since the checks below must apply to the pane finally used.
  if (sel.cpMax == sel.cpMin && w != 0 && host().is_visible(w) && hBigReRight) {
    pane = hBigReRight;
    sel = p::ex_get_sel(pane);
  }
  const long n = sel.cpMax - sel.cpMin;
  if (n <= 0) {
    p::oops_box_w(0, no_text_message());
    return;
  }
  if (n > 127) {
    p::oops_box_w(0, u"Selected text too long (>127)!");
    return;
  }
  const std::u16string text = squeeze_blanks(p::get_sel_text(pane));
  // A selection of blanks or underscores alone passes the length checks but squeezes to nothing.
  if (text.empty()) {
    p::oops_box_w(0, no_text_message());
    return;
  }
  const std::u16string address = web_address(id, text);
  if (address.empty()) {
    p::oops_box_w(0, u"No link associated with this button, please put some link in settings.txt");
    return;
  }
  open_address(address);
}

// The clear and the paste are one undo step: Ctrl+Z brings the old text
// back. With no text on the clipboard the text stays as it is.
void paste_into_text_pane(Window w) {
  std::u16string text;
  p::Clipboard& clip = p::clipboard();
  if (clip.open(w)) {
    if (auto block = clip.get_data(p::CF_UNICODETEXT)) text = p::block_text_w(*block);
    clip.close();
  }
  Pane pane = hBigReRight;
  // Leaving before the undo group opens keeps its begin and end paired.
  if (text.empty() || !pane) return;
  pane->begin_undo_group();
  host().send(w, p::WM_COMMAND, kBigClear, 0);
  gl_search_start = gl_word_start = 0;
  gl_log.clear();
  gl_log_ct2 = gl_log_ct = 0;
  fg_from_clipboard = 1;
  // The change event is added to the mask before the text goes in, as the pane reports the
  // replacement only if ENM_CHANGE is set by then; the other events stay on.
  pane->set_event_mask(pane->event_mask() | p::ENM_CHANGE);
  pane->replace_selection(text, true);
  pane->end_undo_group();
}

void minimize_all() {
  // Hidden windows are skipped, because minimising one would make it appear as a minimised window.
  for (Window w : {hTest, hMachine, hBig, hMain, hInfo, hBgText})
    if (w != 0 && host().is_window(w) && host().is_visible(w)) host().show_window(w, p::SW_MINIMIZE);
}

void change_case_of_first(Pane pane) {
  if (!pane) {
    // Called only for its effect: it reports a missing current pane to the maintainer, or focuses
    // the one there is.
    current_pane();
    return;
  }
  SetFocusWB(pane);
  const p::CHARRANGE sel = p::ex_get_sel(pane);
  const long n = sel.cpMax - sel.cpMin;
  if (n < 1 || n > 1023) return;
  std::u16string text = p::get_sel_text(pane);
  if (text.empty()) return;
  char16_t& c = text[0];
  const char16_t lower = cp1251::to_lower(c);
  // A character that lowering changes was a capital and stays lowered; otherwise it is raised.
  // "Word" becomes "word", and "word" becomes "Word".
  c = lower != c ? lower : cp1251::to_upper(c);
  WideToRE(pane, text);
  // One character replaces one, so the text keeps its length and the range read earlier still
  // covers it.
  p::ex_set_sel(pane, sel);
  SetFocusWB(pane);
}

std::span<const WaitingButton> main_buttons_waiting() { return kWaiting; }

void enable_main_buttons(Window w) {
  for (int id : main_web_buttons()) host().enable_item(w, id, true);
  // The curation commands but those not in this program yet.
  for (int id : main_curation_buttons())
    host().enable_item(w, id, id == kBigCapitalize || id == kBigSent || id == kBigSentCust || id == kBigSentComma ||
                                  curation_button_built(id));
  // Runs after the look-up and curation loops so that a waiting entry overrides them; the buttons
  // enabled below this line would in turn override a waiting entry.
  for (const WaitingButton& b : kWaiting) host().enable_item(w, b.id, false);
  for (int id : {kBigConcatFast, kBigConcatClitic, kBigConcatPref}) host().enable_item(w, id, true);
  host().enable_item(w, kBigPaste, true);
  host().enable_item(w, kBigMin, true);
}

}  // namespace wb
