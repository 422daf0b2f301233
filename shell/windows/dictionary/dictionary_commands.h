// The dictionary window's commands that edit no entry: the insertion
// buttons, the input file's "..." browser, the web look-ups of the left
// column, the View, Format, Tools and Help menus, the accelerator keys (the cancel key among them) and the buttons
// of the work list, the live window and the "multi" searches.
//
// Web look-ups: the query is the current pane's selection (3 to 1,023
// characters, at most 511 of them) or else the first word of the look-up
// field (a selection of one or two characters) or of the pane itself;
// '_' become blanks. The query is percent-encoded (UTF-8) before it goes
// into an address, as the main window's look-ups do, and a programmable
// template must give an http:// or https:// address.
#pragma once

#include <span>
#include <string>

#include "base/handle_types.h"
#include "platform/file_chooser.h"

namespace wb {

// A command of the window (menu, button or key); false when it is none the
// window carries out now.
bool dictionary_command(Window w, int id);

// What "..." asks of the file-open dialog: text files first, every file
// second, from the root folder, "txt" added to a name typed without an
// extension, an existing file only.
platform::FileDialogRequest input_file_request();

// The main window's look-up button that opens the same site (0: none).
int dictionary_web_peer(int id);
// The query of a web look-up from the current pane (empty: none).
std::u16string dictionary_web_query();

// A control whose work comes with later parts of the program.
struct WaitingControl {
  int id;
  const char* waits_for;
};
std::span<const WaitingControl> dictionary_controls_waiting();
// False for a control that waits (its work is not built yet).
bool dictionary_control_built(int id);
// The waiting controls disabled, the others enabled.
void enable_dictionary_commands(Window w);

// The address of the "new version" search and the credits box text.
std::u16string new_version_address();
std::u16string credits_text();

void reset_dictionary_commands_state();

}  // namespace wb
