// A click on a line of the main window's result list: the line's word (and
// the suggestion clicked, if any) is taken from the line's layout, copied to
// the clipboard and looked for in the text pane, the next occurrence each
// time; a suggestion clicked while its word is selected in the text
// replaces it there (one undo step). The colour of the clicked character
// decides whether the line is a word line at all.
//
// Line layout: an optional number "N. ", the word, optionally two blanks
// and an occurrence count, then " -> " and suggestions separated by " | "
// (a suggestion ends at " |", " (" or the line end; "no suggestions" for
// none). A passage is one word between '|' with '·' for line breaks and '›'
// for tabs.
#pragma once

#include <string>
#include <string_view>

#include "base/handle_types.h"
#include "platform/rich_pane.h"

namespace wb {

// The notices of the three panes that this handles: a left-button release
// makes its pane the current one; a press in the result list arms the
// explanation of the click; the list's selection change explains it.
// False for the notices it leaves to others.
bool result_list_notice(Window w, int id, platform::RichPane* pane, const platform::PaneNotification& n);

// Colours of text that is not a word line: a click on them does nothing.
bool passive_colour(platform::COLORREF c);

// A line taken apart for a click at `at` (an offset in the line).
struct ClickedLine {
  size_t word_start = 0, word_end = 0;          // offsets in the line
  size_t suggestion_start = std::u16string::npos;  // npos: the word was clicked
  size_t suggestion_end = 0;
  long count = 0;            // the occurrence count after the word (0: none)
  bool on_line_number = false;
};
ClickedLine parse_clicked_line(std::u16string_view line, size_t at);

}  // namespace wb
