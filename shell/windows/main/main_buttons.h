// The main window's buttons that act on the panes and the web: the look-up
// column (left clicks), "Gtr", "Paste" and "min"; and the list of buttons
// that wait for a window or subsystem this program does not have yet,
// which the creation shows disabled.
//
// Look-up addresses: the selected text is percent-encoded (UTF-8) before
// it goes into an address, so that it is only ever the searched text and
// never changes where the address leads; the quote marks around a phrase
// stay "%22". An address that does not start with http:// or https:// (a
// programmable template from the settings) is refused with a box.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/handle_types.h"

namespace wb {

inline constexpr int kBigCapitalize = 1295;

// The web search that the lookup buttons and the popup menu's searches use;
// the query follows it.
inline constexpr std::u16string_view kWebSearch = u"https://www.google.com/search?&hl=en&q=";

// The text as it goes into an address: every byte of its UTF-8 form
// outside A-Z a-z 0-9 - . _ ~ written as %XX.
std::u16string url_encode(std::u16string_view text);
// '_' made a blank; leading blanks dropped, runs of blanks cut to one and
// a trailing blank dropped.
std::u16string squeeze_blanks(std::u16string_view text);

bool is_web_button(int id);
// The left-click address of a look-up button for a squeezed text; for a
// programmable button every "XXXXX" of its template (empty: no address).
std::u16string web_address(int id, std::u16string_view text);
// The machine-translation address of a selection (1214): '_' made blanks,
// double quotes apostrophes, a paragraph break pair kept as two line
// breaks, any other break a blank.
std::u16string translate_address(std::u16string_view selection);

// Opens a look-up address in the browser; one that is not http:// or
// https:// is refused with a box.
void open_web_address(const std::u16string& address);

// A left click on a look-up button (1214 among them): the selection of the
// current pane (or of the text pane when that one has none) to the browser.
void web_lookup(Window w, int id);
// 1319: the clipboard replaces the text, which then runs.
void paste_into_text_pane(Window w);
// 1350: every window of the program that shows is minimised.
void minimize_all();
// 1295: the first selected character of the current pane changes case
// (1 to 1023 characters selected; the selection stays).
void change_case_of_first(Pane pane);

// A button that waits for something the program does not have.
struct WaitingButton {
  int id;
  const char* waits_for;
};
std::span<const WaitingButton> main_buttons_waiting();
// The waiting buttons and the curation column disabled (but the change of
// case and the sentence-set buttons), the rest enabled.
void enable_main_buttons(Window w);

}  // namespace wb
