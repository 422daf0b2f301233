// The concatenation entry tool: a phrase selected in the current pane
// becomes an entry of the stress-concatenation log b_S_log_conc. The
// phrase is put in key notation ("_" for blanks, 0xB6 for line breaks,
// 0x9B for tabs), the word whose stress it decides is found and its
// stressed form asked for (with an optional one-character prefix), and the
// entry "<position><phrase> <value>" is added, copied and the phrase
// coloured. Mode 1 looks for a change of stress, 2 for a clitic, 3 keeps
// the word's own stress; mode 4 only copies the phrase in key notation.
//
// The selection is read from the pane itself (not through the clipboard).
// A phrase over 127 bytes is refused, never cut. With the cancel flag set
// (Esc pressed before) no entry is made: the word the scan stops at has its
// example folders searched (concat_folders.h).
#pragma once

#include <string>
#include <string_view>

namespace wb {

// Modes 1-4; right_click: the buttons' right-click run (no questions where
// one answer is plain, nothing offered when no entry is formed).
void copy_concat(int mode, int right_click);

// The popup's "&Copy AND ADD _": the phrase in key notation on the
// clipboard; after Esc (the cancel flag) an entry of mode 1, the flag then
// cleared and its label emptied.
void concat_key_command();

// The buttons "промяна", "клитика", "същото" (1324-1326), clicked or
// right-clicked: an entry of mode 1, 2 or 3, then the current pane gets
// the focus back with its selection shown.
void concat_button(int id, int right_click);

// The selection as the tool takes it: blanks squeezed, the phrasing codes
// removed, dashes and quotes unified, line breaks and tabs marked, the
// marks trimmed from both ends (1251).
std::string concat_phrase(std::string_view selection);

}  // namespace wb
