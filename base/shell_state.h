// All the process-wide shell state at once. Include the part a file uses
// instead: window_handles.h, pane_handles.h, window_switches.h,
// run_state.h, folders.h, last_file.h, interface_texts.h, versions.h.
#pragma once

#include "base/folders.h"
#include "base/handle_types.h"
#include "base/interface_texts.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/versions.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
