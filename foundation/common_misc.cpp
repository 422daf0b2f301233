// CRC-32, byte order, null-tolerant stream printing and random numbers.
#include <cstdlib>
#include <ctime>

#include "foundation/common.h"

namespace wb {

uint32_t gl_table_crc[256];

namespace {
constexpr uint32_t kCrcPolynomial = 0xEDB88320u;
}

// Entry n is what eight shifts make of byte n, the polynomial being xored in whenever a 1 bit
// falls out. For n = 128, seven shifts leave 1 and the eighth gives 0 xor the polynomial.
void fill_crc_table() {
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ kCrcPolynomial : c >> 1;
    gl_table_crc[n] = c;
  }
}

// Uses the same polynomial, start value and final inversion as crc32b, so both give the same sum
// for the same bytes; an empty input gives 0.
uint32_t crc32c(const void* bytes, size_t length) {
  // Entry 128 is the polynomial itself; zero means the table was never filled.
  if (gl_table_crc[128] == 0) fill_crc_table();
  const auto* p = static_cast<const unsigned char*>(bytes);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) crc = gl_table_crc[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t crc32b(const void* bytes, size_t length) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ kCrcPolynomial : crc >> 1;
  }
  return ~crc;
}

void int_to_4bytes_little_endian(uint32_t value, unsigned char* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Swaps in place up to the terminator: 0x0041 becomes 0x4100. A nonzero unit stays nonzero, so a
// second call finds the same end and restores the text.
int change_endianness(char16_t* text) {
  if (!text) return 0;
  int n = 0;
  for (; text[n]; ++n) text[n] = char16_t((text[n] << 8) | (text[n] >> 8));
  return n;
}

int is_zero(const void* bytes, int count) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (int i = 0; i < count; ++i)
    if (p[i]) return 0;
  return 1;
}

int fprintf_NULL(FILE* f, const char* fmt, ...) {
  if (!f) return 0;
  va_list ap;
  va_start(ap, fmt);
  int n = std::vfprintf(f, fmt, ap);
  va_end(ap);
  return n;
}

void fprintf_NULL_text(const char* flag, FILE* f, const char* fmt, ...) {
  if (!f || !flag || flag[0] != '1') return;
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(f, fmt, ap);
  va_end(ap);
}

void fflush_NULL(FILE* f) {
  if (f) std::fflush(f);
}

// The bounds may come in either order and both can be returned: 5 and 2 give lo 2, width 4. The
// 64-bit width holds even the full int range.
int random_number(int low, int high) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  int64_t lo = low < high ? low : high;
  int64_t hi = low < high ? high : low;
  int64_t width = hi - lo + 1;
  return int(lo + int64_t(std::rand()) % width);
}

}  // namespace wb
