#include "platform/event_pump.h"

#include <utility>

namespace wb::platform {
namespace {
EventPump* g_pump = nullptr;
}

bool MemoryEventPump::peek(Msg& out, bool remove) {
  if (queue_.empty()) return false;
  out = queue_.front().msg;
  if (remove) {
    current_ = std::move(queue_.front().action);
    queue_.pop_front();
  }
  return true;
}

void MemoryEventPump::translate(const Msg&) { ++translated_; }

void MemoryEventPump::dispatch(const Msg& m) {
  ++dispatched_;
  std::function<void()> action = std::move(current_);
  current_ = nullptr;
  if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) raise_cancel();
  if (action) action();
}

void MemoryEventPump::post(Msg m, std::function<void()> action) {
  queue_.push_back({m, std::move(action)});
}

MemoryEventPump& default_event_pump() {
  static MemoryEventPump pump;
  return pump;
}

EventPump& event_pump() { return g_pump ? *g_pump : default_event_pump(); }
void set_event_pump(EventPump* p) { g_pump = p; }

}  // namespace wb::platform
