// Numbers typed into the main window's bottom pane (hBigReBot) as limits of
// long jobs.
#pragma once

#include <cstdint>

namespace wb {

extern int gl_bottom_limit;   // 0: no limit
extern int gl_bottom_limit2;  // -10..10; 6 when the pane gives no usable number

inline constexpr int kBottomLimitMax = 99'999'999;

// A pane of 1 to 15 characters starting with a digit gives its leading
// number; a number above kBottomLimitMax is ignored (0).
void get_bottom_limit(int show_messages);
// A pane of 1 to 4 characters: a leading number (an optional minus sign
// and a digit first) from -10 to 10, else 6.
void get_bottom_limit2(int show_messages);

}  // namespace wb
