// Microsecond stamps, processor time and the progress lines.
#include <chrono>
#include <sys/resource.h>

#include "foundation/common.h"
#include "foundation/settings.h"

namespace wb {

uint64_t i_start = 0;
int64_t phase_start = 0;
FILE* fl_stat = nullptr;

namespace {
// Second text of the progress formats; always empty.
constexpr const char* tab8 = "";

bool lite_version() { return OP && OP[opt_row::LITE_VERSION].int_value != 0; }
}  // namespace

uint64_t wordbench_mdate() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

// User time only, cut to whole milliseconds: 1 s and 234567 us give 1.234. Returns -1 when the
// usage cannot be had.
long double getCPUTime() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
  // Whole seconds plus milliseconds; days are counted too.
  return static_cast<long double>(usage.ru_utime.tv_sec) +
         static_cast<long double>(usage.ru_utime.tv_usec / 1000) / 1000.0L;
}

// Hours are not wrapped into days, and a negative time prints as zero. 3725042000 us is 3725 s and
// 42 ms, so it prints 1:02:05:042.
int format_clock(char* out, size_t cap, int64_t microseconds) {
  if (microseconds < 0) microseconds = 0;
  int64_t s = microseconds / 1000000;
  return format_into(out, cap, "%i:%02i:%02i:%03lld", int(s / 3600), int((s / 60) % 60), int(s % 60),
                     static_cast<long long>((microseconds / 1000) % 1000));
}

int64_t elapsed_since_start() { return int64_t(wordbench_mdate() - i_start); }

// Opens a phase: phase_start is set here in both modes, and PRINT_END_CLOCK_after_counting
// measures from it. clock_buffer128 gets the same line as the console.
void print_if_CLOCK_TO_SAVE(const char* text) {
  if (!text) text = "";
  int64_t now = elapsed_since_start();
  phase_start = now;
  format_clock(clock_save, sizeof clock_save, now);
  if (lite_version()) {
    std::fprintf(stderr, "%s %s, please wait..\r\n", clock_save, text);
    format_into(clock_buffer128, sizeof clock_buffer128, "%s %s, please wait..\r\n", clock_save, text);
  } else {
    // A lone CR: the next line overwrites this one on a console.
    std::fprintf(stderr, "%s, please wait..%s\r", text, tab8);
    format_into(clock_buffer128, sizeof clock_buffer128, "%s, please wait..%s\r", text, tab8);
  }
}

void PRINT_END_CLOCK_after_counting(const char* text) {
  if (!text) text = "";
  if (fl_stat) {
    std::fprintf(fl_stat, "%s%s\r\n", text, tab8);
    std::fflush(fl_stat);
  }
  std::fprintf(stderr, "%s%s\r\n", text, tab8);
  // Outside lite mode the end call stops here, leaving phase_start and clock_buffer128 as the last
  // call set them.
  if (!lite_version()) return;
  int64_t now = elapsed_since_start();
  int64_t phase = now - phase_start;
  // The next phase counts from this end, so a second end call without a new start measures only
  // the time since this one.
  phase_start = now;
  char total_text[64], phase_text[64];
  format_clock(total_text, sizeof total_text, now);
  format_clock(phase_text, sizeof phase_text, phase);
  std::fprintf(stderr, "End: %s  phase time: %s\r\n\r\n", total_text, phase_text);
  format_into(clock_buffer128, sizeof clock_buffer128, "End: %s  phase time: %s\r\n\r\n", total_text,
              phase_text);
}

}  // namespace wb
