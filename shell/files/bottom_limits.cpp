/*
 * Turns the text of the bottom pane into two global limits that other code reads. Each getter
 * first stores its default, then reads the pane, and replaces the default only when the number
 * passes the range check, so a refused text never leaves the previous limit in force.
 */
#include "shell/files/bottom_limits.h"

#include <string>

#include "foundation/common.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "base/pane_handles.h"

namespace wb {
namespace p = platform;

int gl_bottom_limit = 0;
int gl_bottom_limit2 = 6;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal number from `at`, saturated well above any limit.
std::int64_t leading_number(const std::string& t, std::size_t at) {
  std::int64_t n = 0;
  // Capping at each digit keeps the sum far from 64-bit overflow, and the cap of 10^12 still
  // exceeds kBottomLimitMax, so an overlong number is refused as too big. Text after the digits is
  // ignored: "250 words" gives 250.
  for (std::size_t i = at; i < t.size() && is_digit(t[i]); ++i) n = std::min<std::int64_t>(n * 10 + (t[i] - '0'), 1'000'000'000'000);
  return n;
}

void using_box(int value) {
  format_glMsg("Using the limit found in the bottom field: %d", value);
  p::message_box_a(0, glMsg, "Info", p::MB_OK | p::MB_ICONINFORMATION);
}

}  // namespace

void get_bottom_limit(int show_messages) {
  gl_bottom_limit = 0;
  long len = p::get_text_length(hBigReBot);
  std::int64_t limit = 0;
  bool number = false;
  if (len >= 1 && len <= 15) {
    std::string t = p::get_text_a(hBigReBot);
    if (!t.empty() && is_digit(t[0])) {
      number = true;
      limit = leading_number(t, 0);
    }
  }
  if (!number) {
    if (show_messages) p::message_box_a(0, "Bottom field not a number - no limit", "Info!", p::MB_OK | p::MB_ICONERROR);
    return;
  }
  if (limit > kBottomLimitMax) {
    // Too big to be meant: no limit, with or without the box.
    if (show_messages)
      p::message_box_a(0, "The limit is bigger than 99'999'999, limit ignored (set to 0)", "Oops!",
                       p::MB_OK | p::MB_ICONERROR);
    return;
  }
  // The range check above makes this narrowing to int lossless. A typed 0 is accepted as a number
  // and means no limit.
  gl_bottom_limit = int(limit);
  if (show_messages) using_box(gl_bottom_limit);
}

void get_bottom_limit2(int show_messages) {
  gl_bottom_limit2 = 6;
  long len = p::get_text_length(hBigReBot);
  if (len >= 1 && len <= 4) {
    std::string t = p::get_text_a(hBigReBot);
    bool minus = t.size() >= 2 && t[0] == '-' && is_digit(t[1]);
    if (minus || (!t.empty() && is_digit(t[0]))) {
      std::int64_t n = leading_number(t, minus ? 1 : 0);
      if (minus) n = -n;
      // Out of range returns before the assignment, so the default 6 stands and no box appears:
      // "-10" gives -10, while "12" leaves 6.
      if (n > 10 || n < -10) return;
      gl_bottom_limit2 = int(n);
      if (show_messages) using_box(gl_bottom_limit2);
      return;
    }
  }
  if (show_messages) p::message_box_a(0, "Bottom field not a number - default is 6", "Info!", p::MB_OK | p::MB_ICONERROR);
}

}  // namespace wb
