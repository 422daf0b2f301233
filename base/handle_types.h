// The handle types of windows and panes as the program passes them around.
#pragma once

#include "platform/window.h"

namespace wb::platform {
class RichPane;
}

namespace wb {

using platform::Window;
using Pane = platform::RichPane*;

}  // namespace wb
