/*
 * Turns a count into its stored number and back: 1 gives 10000000 + (7 + 3) * 97 = 10000970, and a
 * remainder in decoding means no count.
 */
#include "foundation/run_count.h"

namespace wb {

std::int64_t encode_run_count(std::int64_t count) {
  return kCounterBase + (count * kCounterStep + kCounterSalt) * kCounterCheck;
}

std::optional<std::int64_t> decode_run_count(std::int64_t stored) {
  std::int64_t v = stored - kCounterBase;
  if (v <= 0 || v % kCounterCheck) return std::nullopt;
  v /= kCounterCheck;
  if (v < kCounterSalt || (v - kCounterSalt) % kCounterStep) return std::nullopt;
  return (v - kCounterSalt) / kCounterStep;
}

}  // namespace wb
