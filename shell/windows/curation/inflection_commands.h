// The dictionary window's five inflection buttons over the work list
// (pane 1051): "auto" works through the whole list, "one" takes one word
// (and shows its problems in boxes), "s pl.", "s 3rd" and "sboth" force
// the kind of an -s entry and stop after the first entry written. Entries
// go to ADD file 2 ("file2.txt" in the data folder), -ness and -ly lines
// and the review notes to the files "inflect_output*.txt" there, which
// every press makes anew; notes go to the log pane (1050). The decisions
// are dictionary/inflection_entries.h's.
//
// Files are written through the one save path when the command ends (and
// a -ness or -ly file also when the ADD pane shows it): the ADD file gets
// all of a press's entries at once, and when that write fails the work
// list is put back as it was before the press, so no word is lost.
#pragma once

#include "base/handle_types.h"

namespace wb {

inline constexpr int kAddAuto = 1104, kAddOne = 1105, kAddSPlural = 1106, kAddSThird = 1107, kAddSBoth = 1108;

bool inflection_command(Window w, int id);
bool inflection_command_built(int id);

}  // namespace wb
