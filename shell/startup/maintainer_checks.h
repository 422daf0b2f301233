// The maintainer's start-up checks of the stress and audio lists: three
// general reminders, then the entries of b_str_concat_NO (two passes),
// b_str_concat, b_str_concat_ERR and b_audio_replace_latin, in file order.
// Every finding is one "Oops!" box (text cut to 127 bytes); the checks never
// stop the start-up. Long lists show their progress in the main window's
// status line and let the windows breathe.
#pragma once

namespace wb {

// Runs every check; returns the number of boxes shown.
int run_maintainer_checks();

}  // namespace wb
