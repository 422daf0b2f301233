// The handle types of windows and panes as the program passes them around.
#pragma once

#include "platform/message_box.h"

namespace wb::platform {
class RichPane;
}

namespace wb {

using platform::Window;
using Pane = platform::RichPane*;

}  // namespace wb
