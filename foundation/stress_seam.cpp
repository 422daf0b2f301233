#include "foundation/stress_seam.h"

#include <cstring>

namespace wb {

StressPlusSetnameFn stress_plus_setname_hook;

void reset_stress_plus_setname_hook() { stress_plus_setname_hook = nullptr; }

int call_stress_plus_setname(const char* word, char* out) {
  if (!out) return 0;
  out[0] = '\0';
  if (!word || !*word || !stress_plus_setname_hook) return 0;
  stress_plus_setname_hook(word, out);
  // The hook writes into a fixed buffer: keep it terminated and measure it.
  out[kStressSetnameSize - 1] = '\0';
  return int(std::strlen(out));
}

}  // namespace wb
