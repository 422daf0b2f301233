#include "platform/start_trace.h"

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace wb::platform {

namespace {

double ms_of(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Opened at the first step; unbuffered lines, so a start cut short keeps
// the steps it made.
std::FILE* trace_file() {
  static std::FILE* file = [] {
    const char* name = std::getenv("WB_START_TRACE");
    std::FILE* f = name && *name ? std::fopen(name, "a") : nullptr;
    if (f) std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
  }();
  return file;
}

}  // namespace

void trace_start(const char* step) {
  std::FILE* f = trace_file();
  if (!f) return;
  struct rusage use {};
  getrusage(RUSAGE_THREAD, &use);
  const double system_ms = double(use.ru_stime.tv_sec) * 1e3 + double(use.ru_stime.tv_usec) / 1e3;
  std::fprintf(f, "%.3f %.3f %.3f %ld %ld %s\n", ms_of(CLOCK_MONOTONIC), ms_of(CLOCK_THREAD_CPUTIME_ID), system_ms,
               use.ru_minflt, use.ru_majflt, step);
}

}  // namespace wb::platform
