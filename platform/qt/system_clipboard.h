// The system clipboard for a console program, which has no windows of its
// own: the Qt application that serves it is made on first use, on the X
// display of the session. No Qt header is needed to use it.
#pragma once

#include <string>

#include "platform/clipboard.h"

namespace wb::platform {

// The clipboard, or null with the reason when there is no display to take
// it from (DISPLAY not set, or its server not reachable). An application
// that is already running serves it, whatever its platform; so does the
// platform QT_QPA_PLATFORM names when it is "offscreen" or "minimal" (the
// clipboard of this process alone).
Clipboard* system_clipboard(std::string& reason);

// The Qt platform a console program may start: "offscreen" or "minimal"
// when QT_QPA_PLATFORM names it, else "xcb" when the X display of DISPLAY
// answers; empty, with the reason, when there is none (so that Qt, which
// ends the process on a display it cannot reach, is not started).
std::string usable_qt_platform(std::string& reason);

// Why a windowed program finds no graphical display (where Qt would end
// it with an abort): neither DISPLAY nor WAYLAND_DISPLAY set, or the X
// display of DISPLAY, the only one named (or the one QT_QPA_PLATFORM
// "xcb" asks for), not answering. Empty when there is one, or when
// QT_QPA_PLATFORM names another platform ("offscreen").
std::string missing_display();

}  // namespace wb::platform
