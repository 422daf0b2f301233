// The process-wide state of this library back to its start: no word-form
// dictionary and the compiled-in inflection types in place.
#pragma once

namespace wb {

void reset_morphology_state();

}  // namespace wb
