// A 256-bit summary of a set of words taken without regard to case, for a
// quick refusal before an exact look-up: a word whose bit is clear is surely
// not in the set; a set bit proves nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/cp1251.h"

namespace wb::cp1251 {

class FoldedWordBits {
 public:
  // The bit of a word (NUL-terminated, or a view); equal for words that
  // differ only in case.
  static unsigned bit_of(const char* w) {
    uint32_t h = 2166136261u;
    if (w)
      for (; *w; ++w) h = (h ^ uint8_t(to_lower(*w))) * 16777619u;
    return fold(h);
  }
  static unsigned bit_of(std::string_view w) {
    uint32_t h = 2166136261u;
    for (char c : w) h = (h ^ uint8_t(to_lower(c))) * 16777619u;
    return fold(h);
  }

  void add(std::string_view w) { set(bit_of(w)); }
  void set(unsigned bit) { bits_[bit >> 6] |= uint64_t(1) << (bit & 63); }
  bool may_hold(unsigned bit) const { return (bits_[bit >> 6] >> (bit & 63)) & 1; }

 private:
  static unsigned fold(uint32_t h) { return (h ^ (h >> 8) ^ (h >> 16) ^ (h >> 24)) & 255; }
  uint64_t bits_[4] = {};
};

}  // namespace wb::cp1251
