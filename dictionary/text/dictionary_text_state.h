// The process-wide state of the entry text library back to its start: no
// definition cut pending. The scratch buffers bF and bW have no state to
// reset: every user fills them before reading.
#pragma once

namespace wb {

void reset_dictionary_text_state();

}  // namespace wb
