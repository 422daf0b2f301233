// The process-wide state of this library back to its start: an empty list
// store and indexes, no list or sentence texts, no counting sets, the
// default settings.
#pragma once

namespace wb {

void reset_foundation_state();

}  // namespace wb
