// Time for the pumps and the timing lines: a monotonic microsecond clock,
// the process's processor time and a sleep; and the calendar time that
// file times are read against. Tests install a FakeClock whose time moves
// only when told (or when something sleeps on it).
#pragma once

#include <cstdint>

namespace wb::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t now_us() = 0;          // monotonic microseconds
  virtual std::int64_t cpu_time_us() = 0;      // processor time of the process; -1 on failure
  virtual void sleep_ms(unsigned ms) = 0;
  // Calendar time in nanoseconds since the epoch, as file times are kept.
  virtual std::int64_t wall_time_ns() = 0;
};

class SystemClock : public Clock {
 public:
  std::uint64_t now_us() override;
  std::int64_t cpu_time_us() override;
  void sleep_ms(unsigned ms) override;
  std::int64_t wall_time_ns() override;
};

class FakeClock : public Clock {
 public:
  std::uint64_t now_us() override { return now_; }
  std::int64_t cpu_time_us() override { return cpu_; }
  void sleep_ms(unsigned ms) override {
    now_ += std::uint64_t(ms) * 1000;
    slept_ms_ += ms;
  }
  // The system's calendar time moved ahead by as much as this clock has
  // moved: files written now look as old as the time advanced.
  std::int64_t wall_time_ns() override;
  void advance_us(std::uint64_t us) { now_ += us; }
  void set_cpu_time_us(std::int64_t us) { cpu_ = us; }
  std::uint64_t slept_ms() const { return slept_ms_; }

 private:
  static constexpr std::uint64_t kStart = 1'000'000;
  std::uint64_t now_ = kStart;
  std::int64_t cpu_ = 0;
  std::uint64_t slept_ms_ = 0;
};

// The installed clock: the system clock until replaced; nullptr restores it.
Clock& active_clock();
void set_clock(Clock* c);

}  // namespace wb::platform
