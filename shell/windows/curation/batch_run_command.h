// The dictionary window's "Go" button (1049): the batch look-up of the
// entry field's text or, when the field is empty and the user agrees, of
// the input file named in the "file:" field (1109).
//
// The run shows its progress in the window's status line (1148) and stops
// at Esc or the Cancel button. The report files are saved whole when the
// run ends: "output.txt" and "output_bg.txt" in the data folder for a typed
// text, "<input>.result.txt" and "<input>.result_bg.txt" beside an input
// file. A cancelled run writes no report file; the old ones stay.
#pragma once

#include <cstdint>

#include "base/handle_types.h"

namespace wb {

inline constexpr int kAddDefine = 1049;

// Set while a batch run is under way; the cancel commands set
// gl_cancel_batch then.
extern uint8_t fg_batch_running, gl_cancel_batch;

void batch_lookup_command(Window w);

}  // namespace wb
