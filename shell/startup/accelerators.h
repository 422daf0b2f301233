// The program's accelerator keys: the ordinary table (F5, Ctrl+F, Ctrl+R,
// Ctrl+S, Ctrl+O, Esc) and the maintainer's, which adds the function keys
// of the phonetic letters, Ctrl+Enter, F12 and the About key. The commands
// go to the dictionary window whichever window has the focus; while there
// is none they go to the main window.
#pragma once

#include <vector>

#include "platform/window_host.h"

namespace wb {

inline constexpr int kAccelRefresh = 40027, kAccelFind = 40054, kAccelReplace = 40058, kAccelSave = 40059,
                     kAccelOpen = 40062, kAccelCancel = 40065;

std::vector<platform::Accelerator> accelerator_table(bool maintainer);
// Installs the table of the current mode for the dictionary window, else
// the main window; called again when the dictionary window is made.
void load_accelerators();

}  // namespace wb
