// The maintainer's editor of the English word lists: the English word or
// phrase selected in the first pane that holds a selection is added to one
// of the 29 lists (names, places, abbreviations, misspellings ...), or
// respelt or deleted there. Nothing is stored with the word.
//
// The list's file in the data folder is written first, in the form the
// store read (plain, or its packed twin), after its "_old" copy, each
// through a temporary file and a rename; only then does the list change
// in memory. The result shows in a "Done!" box, or on the main
// window's status line with gl_SHOW_MESSAGES off. An addition beyond the
// free slots behind the list is refused with the set editors' limit
// message; every refusal and every No leaves the list and its file as
// they were.
#pragma once

#include "dictionary/dictionary_editing.h"

namespace wb {

// list: the row of m_glob (0-28).
EditOutcome write_to_en(int list);

// The totals of the result: every list, and the lists but the frequency
// lists (0, 2) and "a" and "b" (25-28).
struct EnglishListTotals {
  long real = 0, all = 0;
};
EnglishListTotals english_list_totals();

}  // namespace wb
