/*
 * Supplies the system's monotonic, processor and calendar time, and the switch that puts another
 * clock in their place. Code that asks active_clock() on each use follows a later set_clock(); the
 * caller keeps ownership of the installed clock, which must outlive its use.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace wb::platform {
namespace {
Clock* g_clock = nullptr;
}

std::uint64_t SystemClock::now_us() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

std::int64_t SystemClock::cpu_time_us() {
  timespec ts{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return -1;
  return std::int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void SystemClock::sleep_ms(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::int64_t SystemClock::wall_time_ns() {
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return 0;
  return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::int64_t FakeClock::wall_time_ns() {
  // Subtracting kStart makes a fresh clock agree with the system's; after sleep_ms(5) the result
  // is 5,000,000 ns ahead.
  return SystemClock().wall_time_ns() + std::int64_t(now_ - kStart) * 1000;
}

Clock& active_clock() {
  static SystemClock system;
  return g_clock ? *g_clock : system;
}

void set_clock(Clock* c) { g_clock = c; }

}  // namespace wb::platform
