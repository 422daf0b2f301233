// The main window's plain copy of a stressed speech text: the main token
// table (tokenised by a "fg_sen & ORIGINAL" run) written back without
// stress marks, spoken spellings and phrasing codes into the result file
// "ORIGINAL_<file>" beside the loaded file ("ORIGINAL.txt" in the start
// folder when none is loaded).
#pragma once

#include <string>

namespace wb {

// Writes the file and shows its name in a "Done!" box; a word whose marks
// stand before something other than a vowel is left to the user (Yes
// removes its marks, No keeps them). A file that cannot be created shows
// a box that names it and writes nothing; the text is not lost (the pane
// keeps it). Returns 1 when written, -1 when not. The current folder is
// the same afterwards.
int restore_text();

// The name the last call wrote, without folder (tests).
const std::string& restore_text_last_name();
void reset_restore_text_state();  // forgets that name

}  // namespace wb
