/*
 * Converts between UTF-16 units and bytes by shifting, so the host's own byte order plays no part.
 */
#include "text/utf16_bytes.h"

#include <cstdint>

namespace wb::cp1251 {

std::u16string utf16_from_bytes(std::string_view b, bool big_endian) {
  std::u16string r;
  r.reserve(b.size() / 2);
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    // Without the uint8_t casts, a byte from 0x80 up could sign-extend and spoil the unit's other
    // half.
    const unsigned first = uint8_t(b[i]), second = uint8_t(b[i + 1]);
    r.push_back(char16_t(big_endian ? (first << 8 | second) : (second << 8 | first)));
  }
  return r;
}

std::string utf16le_bytes(std::u16string_view s) {
  std::string r;
  r.reserve(s.size() * 2);
  for (char16_t u : s) {
    r.push_back(char(u & 0xFF));
    r.push_back(char(u >> 8));
  }
  return r;
}

}  // namespace wb::cp1251
