// The start's steps with their times, for finding where a start's wall time
// goes: with WB_START_TRACE=FILE each step appends one line to FILE, the
// monotonic clock in milliseconds (CLOCK_MONOTONIC, the clock perf and
// strace can be set to), the thread's processor time in milliseconds and
// the part of it spent in the kernel, its minor and major page faults so
// far, then the step. Without the variable a step costs one test of a flag.
#pragma once

namespace wb::platform {

void trace_start(const char* step);

}  // namespace wb::platform
