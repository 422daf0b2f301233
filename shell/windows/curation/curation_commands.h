// The main window's curation commands (maintainer mode shows their
// buttons; the commands do not test the mode): every command id is a fixed
// call of a dictionary editor (translation set, English list or sentence
// set) with its target, followed for some by the word information of the
// text pane run again. The five category buttons show the target menus at
// the button; a right click on a curation button files into a neighbouring
// target or shows a further target menu.
#pragma once

#include "base/handle_types.h"

namespace wb {

// A left-click or menu command: true when the id is a curation command
// (it has then been carried out).
bool curation_command(Window w, int id);
// A right click at the screen point on a curation button: true when one
// took it.
bool curation_right_click(Window w, int x, int y);
// Whether a curation button's work is in the program (the rest stay greyed).
bool curation_button_built(int id);

}  // namespace wb
