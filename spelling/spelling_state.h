// The process-wide state of this library back to its start.
#pragma once

namespace wb {

void reset_spelling_state();

}  // namespace wb
