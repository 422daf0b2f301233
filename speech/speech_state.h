// The process-wide state of recorded-part speech, put back to its start.
#pragma once

namespace wb {

// Closes the packs, drops the memory copy of pack 8, leaves no current
// WAV output and no clip list.
void reset_speech_state();

}  // namespace wb
