/*
 * Runs a queue of messages held in memory, each with optional callbacks. A loop calls peek with
 * remove set, then translate, then dispatch: peek moves the front entry's callbacks into current_
 * and current_char_, translate marks the character as wanted, and dispatch runs them.
 */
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
    current_char_ = std::move(queue_.front().on_char);
    current_translated_ = false;
    queue_.pop_front();
  }
  return true;
}

void MemoryEventPump::translate(const Msg&) {
  ++translated_;
  current_translated_ = true;
}

void MemoryEventPump::dispatch(const Msg& m) {
  ++dispatched_;
  std::function<void()> action = std::move(current_);
  std::function<void()> on_char = current_translated_ ? std::move(current_char_) : nullptr;
  // Emptied before anything runs, because an action may pump messages itself, and that inner peek
  // refills these same members.
  current_ = nullptr;
  current_char_ = nullptr;
  current_translated_ = false;
  // The flag is raised before the action, which therefore already sees the job cancelled.
  if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) raise_cancel();
  if (action) action();
  if (on_char) on_char();
}

void MemoryEventPump::post(Msg m, std::function<void()> action) {
  queue_.push_back({m, std::move(action), nullptr});
}

void MemoryEventPump::post_key(Msg keydown, std::function<void()> on_char) {
  queue_.push_back({keydown, nullptr, std::move(on_char)});
}

MemoryEventPump& default_event_pump() {
  static MemoryEventPump pump;
  return pump;
}

EventPump& event_pump() { return g_pump ? *g_pump : default_event_pump(); }
void set_event_pump(EventPump* p) { g_pump = p; }

}  // namespace wb::platform
