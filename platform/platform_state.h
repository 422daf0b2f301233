// The in-memory platform services back to their start: no boxes, answers,
// clipboard data, status texts, dialog items, queued events or folder
// answers, no save faults; the system clock and the default clipboard
// installed.
#pragma once

namespace wb::platform {

void reset_platform_state();

}  // namespace wb::platform
