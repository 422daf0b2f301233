// The maintainer's work list (pane 1051) and the commands around the
// look-up field: "+word" and "+" take the next line of the list into the
// field (the first word or the whole line), put the word on the clipboard
// and open a page about it for each ticked auto-link box; "restore" and
// "prev." bring back the last two texts taken; "clr2" cuts the field down
// to its first word; "clr" empties the panes; "Show live" and "Hide main"
// show the live window and hide this one.
//
// A line is taken only when it fits the entry field's 1,023 characters;
// a longer one is refused with a box and stays in the list.
//
// Auto-link addresses: the word is percent-encoded (UTF-8), so that it is
// only ever the searched text; the "g" box turns its '_' into blanks in
// the word itself, and a word with a blank is searched as a quoted phrase.
#pragma once

#include <cstddef>
#include <string>

#include "base/handle_types.h"

namespace wb {

inline constexpr std::size_t kEntryTextMax = 1023;

// The last two texts put into the entry field and their first words.
extern std::u16string glob_line_copyW, glob_previous_line_copyW, glob_one_copyW, glob_previous_one_copyW;

// The address an auto-link box opens for the word; "g" (1145) rewrites the
// word. An empty address for the "e" box whose LINKAUTO1 template lacks
// "XXXXX".
std::u16string auto_link_address(int box, std::u16string& word);

// "+word" (whole_line false) and "+" (true).
void take_next_line(Window w, bool whole_line);
// "restore" (previous false) and "prev." (true).
void restore_entry(bool previous);
// "clr2".
void keep_first_word();
// "clr".
void clear_dictionary_panes();
// "Hide main" and the View item "Show Main".
void hide_dictionary_window();

void reset_work_list_state();

}  // namespace wb
