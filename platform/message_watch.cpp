#include "platform/message_watch.h"

#include <utility>

namespace wb::platform {

namespace {

MessageWatch& watcher() {
  static MessageWatch w;
  return w;
}

}  // namespace

void set_message_watch(MessageWatch watch) { watcher() = std::move(watch); }

void watch_message(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  // A copy: the watcher may replace itself while it runs.
  if (MessageWatch watch = watcher()) watch(w, msg, wp, lp);
}

}  // namespace wb::platform
