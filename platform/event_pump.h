// The window message queue as the message pumps see it: take one pending
// message (any window), translate keyboard characters, dispatch it.
//
// Esc is the cancel key of long jobs: a dispatched Esc sets the cancel flag
// that the running job named with set_cancel_flag, and the job tests it after
// the pump returns. A job may hold back the paints of its pauses
// (PaintsHeld). MemoryEventPump queues callbacks for tests; it paints
// nothing, and only keeps the hold's state.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/message_box.h"

namespace wb::platform {

enum : unsigned { WM_KEYDOWN = 0x0100, WM_CHAR = 0x0102, WM_CLOSE = 0x0010, WM_USER = 0x0400 };
enum : unsigned { VK_ESCAPE = 0x1B };
// Keys held down with another (accelerator tables use them too).
enum : unsigned { kAccelCtrl = 1, kAccelShift = 2, kAccelAlt = 4 };

// The message record (MSG). A key message also carries the kAccel* keys
// held when it was typed (the key state that TranslateAccelerator reads).
struct Msg {
  Window hwnd = 0;
  unsigned message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  std::uint32_t time = 0;
  unsigned modifiers = 0;
};

class EventPump {
 public:
  virtual ~EventPump() = default;
  // PeekMessage with PM_REMOVE (remove=true) or PM_NOREMOVE; false when empty.
  virtual bool peek(Msg& out, bool remove) = 0;
  virtual void translate(const Msg& m) = 0;  // TranslateMessage
  virtual void dispatch(const Msg& m) = 0;   // DispatchMessage

  // The flag an Esc sets while a job runs (nullptr: Esc cancels nothing).
  void set_cancel_flag(std::uint8_t* flag) { cancel_flag_ = flag; }
  std::uint8_t* cancel_flag() const { return cancel_flag_; }

  // While a job holds paints (PaintsHeld), the paints its windows ask for
  // in its pauses wait until `every_ms` have passed since the hold began or
  // since the last paint: a short job's windows are painted once, after it,
  // a long one's at most every every_ms. Input, Esc and the other events
  // are served as before. The first paint may come sooner, `first_ms`
  // after the hold began (a key that starts a long job shows before it
  // ends). A nested hold keeps the outer one's intervals.
  void begin_paint_hold(int every_ms, int first_ms = -1) {
    if (paint_hold_depth_++ == 0) {
      paint_every_ms_ = every_ms;
      paint_first_ms_ = first_ms < 0 ? every_ms : first_ms;
      paint_hold_started();
    }
  }
  void end_paint_hold() {
    if (paint_hold_depth_ > 0 && --paint_hold_depth_ == 0) paint_hold_ended();
  }
  bool paints_held() const { return paint_hold_depth_ > 0; }
  int paint_every_ms() const { return paint_every_ms_; }
  int paint_first_ms() const { return paint_first_ms_; }

 protected:
  // The forms that paint start and end their hold here.
  virtual void paint_hold_started() {}
  virtual void paint_hold_ended() {}

  // Implementations call this when they dispatch an Esc key press.
  void raise_cancel() {
    if (cancel_flag_) *cancel_flag_ = 1;
  }

 private:
  std::uint8_t* cancel_flag_ = nullptr;
  int paint_hold_depth_ = 0;
  int paint_every_ms_ = 0;
  int paint_first_ms_ = 0;
};

// A paint hold on a pump for a scope.
class PaintsHeld {
 public:
  PaintsHeld(EventPump& pump, int every_ms, int first_ms = -1) : pump_(pump) {
    pump_.begin_paint_hold(every_ms, first_ms);
  }
  ~PaintsHeld() { pump_.end_paint_hold(); }
  PaintsHeld(const PaintsHeld&) = delete;
  PaintsHeld& operator=(const PaintsHeld&) = delete;

 private:
  EventPump& pump_;
};

// Messages are queued with an action that runs when they are dispatched.
class MemoryEventPump : public EventPump {
 public:
  bool peek(Msg& out, bool remove) override;
  void translate(const Msg& m) override;
  void dispatch(const Msg& m) override;

  void post(Msg m, std::function<void()> action = {});
  // A key press whose character comes (on_char runs) only when the message
  // is translated before its dispatch, as on the Qt form.
  void post_key(Msg keydown, std::function<void()> on_char);
  void post(std::function<void()> action) { post(Msg{0, WM_USER, 0, 0, 0, 0}, std::move(action)); }
  void post_esc(Window hwnd = 0) { post(Msg{hwnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, 0}); }
  size_t pending() const { return queue_.size(); }
  int dispatched() const { return dispatched_; }
  int translated() const { return translated_; }
  void clear() { queue_.clear(); }

 private:
  struct Entry {
    Msg msg;
    std::function<void()> action;
    std::function<void()> on_char;
  };
  std::deque<Entry> queue_;
  std::function<void()> current_;  // the action of the message just removed
  std::function<void()> current_char_;  // and its character
  bool current_translated_ = false;
  int dispatched_ = 0, translated_ = 0;
};

// The installed pump: a process-wide MemoryEventPump until replaced.
EventPump& event_pump();
void set_event_pump(EventPump* p);  // nullptr restores the default
MemoryEventPump& default_event_pump();

}  // namespace wb::platform
