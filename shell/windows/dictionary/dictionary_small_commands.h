// The dictionary window's small editing commands and the commands of its
// label popups: fixed texts inserted at the caret of the current pane, the
// entry field's clean-up ("fix"), cut, case toggle and copy, the shortcuts
// that print an inflection type and add the entry, the popups opened by
// "pos", "нач.", "рел." and "обл.", and the labels, cross-references and
// characters of the Insert menu.
#pragma once

#include <string_view>

#include "base/handle_types.h"

namespace wb {

// Carries out a command of these groups; false for any other id (and for
// one whose work is not in the program: see small_command_built).
bool dictionary_small_command(Window w, int id);

// False for a command of these groups that waits for other work (the
// shortcuts that add the entry, the IPA characters).
bool small_command_built(int id);
// True for an id of these groups.
bool is_small_command(int id);

// The fixed text of a label command (empty for any other id).
std::u16string_view label_text(int id);

// Enables the buttons of these groups whose work exists.
void enable_small_commands(Window w);

}  // namespace wb
