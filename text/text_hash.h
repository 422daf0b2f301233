// One hash of a text's bytes for the tables of texts: eight bytes at a time,
// mixed by multiplication and shifts, every input bit reaching every bit of
// the result (a table may take its slot from the low bits and a tag from the
// high ones).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace wb {

inline uint64_t text_hash(std::string_view t) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ t.size();
  size_t i = 0;
  for (; i + 8 <= t.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, t.data() + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  // The last 1 to 7 bytes by fixed-size loads (the size is in h already).
  const char* tail = t.data() + i;
  const size_t left = t.size() - i;
  uint64_t w = 0;
  if (left >= 4) {
    uint32_t lo, hi;
    std::memcpy(&lo, tail, 4);
    std::memcpy(&hi, tail + left - 4, 4);
    w = lo | uint64_t(hi) << 32;
  } else if (left > 0) {
    w = uint8_t(tail[0]) | uint32_t(uint8_t(tail[left / 2])) << 8 | uint32_t(uint8_t(tail[left - 1])) << 16;
  }
  h ^= w;
  h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
  h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

}  // namespace wb
