/*
 * Defines the shared window handles and the pane ratio, all starting at zero.
 */
#include "base/window_handles.h"

namespace wb {

Window hMain = 0;
Window hBig = 0;
double gl_big_left_ratio = 0.0;
Window hInput = 0;
Window hBgText = 0;
Window hStart = 0;
Window hMachine = 0;
Window hInfo = 0;
Window hBigLabel = 0, hAddLabel = 0;

}  // namespace wb
