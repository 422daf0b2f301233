// Aligned allocation with a header before the user area, and the scratch
// buffers shared by every module.
#include <cstdlib>
#include <cstring>

#include "foundation/common.h"
#include "platform/box_title.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"

namespace wb {

char glMsg[kGlMsgSize];
char16_t glMsgW[kGlMsgWSize];
char glZero[kGlZeroSize];
char16_t glZeroW[kGlZeroWSize];
char bF1024[1024];
char bF256[256];
char clock_save[128];
char clock_buffer128[128];

namespace {
constexpr uintptr_t kAlign = 16;
// Room for the header plus the worst alignment shift.
constexpr size_t kSlack = sizeof(WordbenchBlockHeader) + kAlign - 1;
}  // namespace

void* wordbench_malloc(int size) {
  if (size < 0) return nullptr;
  void* raw = std::malloc(size_t(size) + kSlack);
  if (!raw) return nullptr;
  uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + kSlack) & ~(kAlign - 1);
  auto* header = reinterpret_cast<WordbenchBlockHeader*>(user) - 1;
  header->size = size;
  header->raw = raw;
  return reinterpret_cast<void*>(user);
}

void wordbench_free(void* p) {
  if (!p) return;
  std::free(wordbench_header(p)->raw);
}

void mallocexit() {
  platform::raise_fatal_a(
      0,
      "Insufficient memory, do one of the following and try again:\r\n"
      "1. Decrease \"unique tokens count\" (recommended).\r\n"
      "2. Increase the virtual memory.\r\n"
      "3. Close other running programs if any.",
      platform::kOopsTitle, 1);
}

int zero(int32_t* words, int count) {
  if (words && count > 0) std::memset(words, 0, size_t(count) * sizeof(int32_t));
  return count;
}

}  // namespace wb
