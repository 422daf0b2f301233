// The machine-translation window (dialog 123, hMachine): the output of the
// main window's machine-translation mode (the sentence-memory translation
// of its text) or of its context mode, with a filter field, the boxes "on"
// and "Смесен текст", a clear button, Refresh (the main window's analysis
// again), a status line and the menu "Опции". A selection in the output
// pane starts the word information run. Closing it ends both modes and
// brings back the main window's spell-checker state.
#pragma once

#include "base/handle_types.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kMachineDialog = 123;
inline constexpr int kMachineRe = 1277, kMachineClear = 1288, kMachineMixed = 1289, kMachineRefresh = 1290,
                     kMachineFilter = 1291, kMachineOn = 1292;
inline constexpr int kItemFastTranslation = 9768, kItemStripTimecode = 9769;

platform::DialogTemplate machine_window_template();

// Creates and shows the window unless it exists; hMachine holds it.
Window create_machine_window();
void size_machine(Window w);

}  // namespace wb
