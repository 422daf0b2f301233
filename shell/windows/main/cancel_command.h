// The cancel command 40065: Esc (the dictionary window's accelerator, taken
// whichever window has the focus) and the main window's label popup.
#pragma once

namespace wb {

// gl_cancel toggles, shown as "(cancel)" or nothing in the main window's
// label 1276 while no example search and no reading runs; the running
// jobs' own stop requests are raised: the example search ("CANCELED!"), a
// reading aloud ("AUDIO CANCELED!"), the reverse search and the batch run.
void cancel_command();

// True while a job runs that Esc may stop: a run of the text, a search or
// reading with a stop request of its own, or any job that gave the event
// pump its cancel flag.
bool job_running();

// Esc: the cancel command, except in the main window's text pane with
// nothing running, where it does nothing (a standing cancel mode would
// change every later run of the text).
void escape_key();

}  // namespace wb
