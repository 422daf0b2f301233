// The keys of the accelerator table that do the same whichever window the
// table sends them to: the dictionary window, or the main window while the
// program has no dictionary window yet (it is made after the main window's
// first paint) or none at all.
#pragma once

namespace wb {

// F5 runs the main window's text again, Ctrl+F and Ctrl+R open find and
// replace for the focused pane (else the current one), Ctrl+S saves the text pane and Ctrl+O opens
// a file into it. False for any other command, and for F5 while there is
// no main window (the dictionary window gives F5 its own meaning then).
bool shared_key_command(int id);

}  // namespace wb
