// The main window's text pane and the file its text came from.
//
// The text pane's saves offer the file its text was loaded from
// (gl_text_fileW, base/last_file.h), never a file that another pane took
// (the bottom pane, the result list, the Bulgarian text, the dictionary
// window's fields); a text from no file offers none.
//
// A pane's text is held by a file while it is as that file holds it:
// loaded, or saved whole. Before something replaces the text pane's whole
// text, only a text that no file holds asks first: a text changed and
// changed back to what was loaded or saved (a letter typed and deleted
// again) is held still.
#pragma once

#include <string_view>

#include "base/handle_types.h"

namespace wb {

// The pane's text is as a file holds it: its modification flag is cleared
// and, for the text pane, the text is kept to compare with.
void text_held_by_file(Pane pane);
// The text pane's text was loaded from `file` (held by it).
void text_pane_loaded_from(std::u16string_view file);
// The text pane's text came from no file (copied from another window, or
// the pane is new).
void text_pane_from_no_file();
// Whether the text pane holds text that no file holds: changed since it
// was loaded or saved, and not changed back.
bool text_pane_unsaved();

void reset_text_pane_file_state();

}  // namespace wb
