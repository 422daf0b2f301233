// The process-wide state of this library back to its start: live copies 0,
// no windows or panes, empty folders, texts and interface texts.
#pragma once

namespace wb {

void reset_base_state();

}  // namespace wb
