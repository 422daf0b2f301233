// A look at every message before a window's procedure gets it, on both
// forms: the program's own bookkeeping that must happen before any handler
// runs (a kept result that must be made real before anything reads it).
// One watcher at a time; messages sent while the watcher runs reach it too.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window_host.h"

namespace wb::platform {

using MessageWatch = std::function<void(Window, unsigned, std::uintptr_t, std::intptr_t)>;

// An empty function takes the watcher away.
void set_message_watch(MessageWatch watch);
// Called by the forms before a procedure gets the message.
void watch_message(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp);

}  // namespace wb::platform
