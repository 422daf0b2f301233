// The automatic stress's passes over the main window's text (stress mode
// and its cancel mode), used by the main window's run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/handle_types.h"

namespace wb {

// How the stress passes ended.
enum class StressEnd : uint8_t {
  whole,    // r holds the stressed text
  cut,      // an output did not fit its buffer: r is the text as it was
  refused,  // the text is too large for the token table (the run said so)
};

// Cancel mode of the automatic stress: the e-book markup goes from r, the
// pane shows the text without it and a fast run analyses it; in maintainer
// mode the prepared reading text then replaces it.
void remove_markup(Window w, Pane pane, std::string& r);

// The stress passes over r (buffers of q bytes); with `files`, the logs and
// texts of cancel mode written beside the loaded file.
StressEnd stress_passes(Pane pane, std::string& r, size_t q, bool files);

}  // namespace wb
