// The groups of controls only the dictionary maintainer needs, shown or
// hidden as a whole: the 61 curation buttons of the main window (filing
// the word under the caret into the translation sets, the sentence sets
// and the English word lists; the last three are the stress-concatenation
// buttons) and the 92 edit-mode controls of the dictionary window.
#pragma once

#include <span>

#include "base/handle_types.h"

namespace wb {

// A control of a group: its number, its control name and its caption.
struct GroupControl {
  int id;
  const char* name;
  const char16_t* caption;
};

// In the order in which they are shown or hidden.
std::span<const GroupControl> curation_group();
std::span<const GroupControl> dictionary_edit_group();

// The window show command (SW_HIDE or SW_SHOW) on every curation button of
// the main window; nothing while it is closed.
void ShowHideMachineControls(int show_command);
// The same on a main window given (while it is being made, before hBig).
void show_hide_machine_controls(Window main_window, int show_command);
// The same on the edit-mode controls of the dictionary window; a control
// the window lacks is reported ("Creating handle of ...") and skipped.
void ShowHideDicEditControls(Window dictionary_window, int show_command);

}  // namespace wb
