#include "foundation/packed.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/box_title.h"
#include "platform/message_box.h"

namespace wb {

std::array<uint8_t, kCodeTableSize> ascii_dc2{};
std::array<uint8_t, kCodeTableSize> ascii_dc{};
std::array<CodeEntry, 256> ascii_co2{};
std::array<CodeEntry, 256> ascii_co{};

namespace {

// Weights stop growing at this bit: a code value with a bit at or above it
// is outside the tables and decodes to 0, as a table entry without a byte.
constexpr uint32_t kWeightCap = kCodeTableSize;

// One entry of a fast table: the byte of the code word that starts a 16-bit
// window and the number of bits it takes (0: the word does not end inside
// the window; decode it bit by bit).
struct FastEntry {
  uint8_t byte = 0;
  uint8_t bits = 0;
};
using FastTable = std::vector<FastEntry>;  // 65,536 entries

FastTable fast_dc2, fast_dc;

// One entry of a multi table: the bytes of the code words that end inside a
// 14-bit window (up to four: a word takes three bits at least) and the bits
// they take; n = 0 when the first word does not end inside it.
// Eight bytes, so that one load fetches an entry and its four bytes go out
// with one store.
struct alignas(8) MultiEntry {
  uint8_t bytes[4] = {};
  uint8_t n = 0;
  uint8_t bits = 0;
};
constexpr int kMultiBits = 14;
using MultiTable = std::vector<MultiEntry>;  // 16,384 entries (128 KB)
MultiTable multi_dc2, multi_dc;

uint8_t table_byte(const std::array<uint8_t, kCodeTableSize>& table, uint32_t value) {
  return value < kCodeTableSize ? table[value] : 0;
}

// Reads one code word from bit `pos` on, bit by bit. True when the word
// ended (pos past its two 0 bits, value set); false when the bits ran out.
bool next_word(const uint8_t* in, uint64_t nbits, uint64_t& pos, uint32_t& value) {
  uint32_t v = 0, weight = 1;
  int zeros = 0;
  while (pos < nbits) {
    bool bit = (in[pos >> 3] >> (7 - (pos & 7))) & 1;
    ++pos;
    if (bit) {
      v |= weight;  // weights are distinct powers of two up to the cap
      zeros = 0;
    } else {
      ++zeros;
    }
    if (weight < kWeightCap) weight <<= 1;
    if (zeros == 2 && v != 0) {
      value = v;
      return true;
    }
  }
  return false;
}

void build_fast(FastTable& fast, const std::array<uint8_t, kCodeTableSize>& table) {
  fast.assign(65536, FastEntry{});
  for (uint32_t w = 0; w < 65536; ++w) {
    const uint8_t bytes[2] = {uint8_t(w >> 8), uint8_t(w)};
    uint64_t pos = 0;
    uint32_t value = 0;
    if (next_word(bytes, 16, pos, value)) fast[w] = {table_byte(table, value), uint8_t(pos)};
  }
}

void build_multi(MultiTable& multi, const std::array<uint8_t, kCodeTableSize>& table) {
  multi.assign(size_t(1) << kMultiBits, MultiEntry{});
  for (uint32_t w = 0; w < multi.size(); ++w) {
    const uint8_t bytes[2] = {uint8_t(w >> (kMultiBits - 8)), uint8_t(w << (16 - kMultiBits))};
    MultiEntry& e = multi[w];
    uint64_t pos = 0;
    uint32_t value = 0;
    while (e.n < 4) {
      uint64_t at = pos;
      if (!next_word(bytes, kMultiBits, at, value)) break;
      e.bytes[e.n++] = table_byte(table, value);
      pos = at;
    }
    e.bits = uint8_t(pos);
  }
}

inline uint64_t load_be64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}

uint64_t unpack_fast(const MultiTable& multi, const FastTable& fast,
                     const std::array<uint8_t, kCodeTableSize>& table, const uint8_t* in,
                     uint64_t count, char* out, uint64_t cap, uint64_t* decoded_total) {
  const uint64_t nbits = count * 8;
  uint64_t pos = 0, produced = 0;
  const FastEntry* ft = fast.data();
  const MultiEntry* mt = multi.data();
  // Fast part, while 8 bytes can be loaded: one load gives at least 57 bits,
  // enough for four steps of the multi table (the code words that end in
  // the next 14 bits). Each step puts its bytes into a small stage with one
  // 4-byte store; the stage goes out in whole runs, cut at the capacity, so
  // that no byte past the result is touched. A step whose first word does
  // not end in its 14 bits takes the 16-bit table, else the bit walk.
  char stage[512];
  uint64_t staged = 0;
  auto flush = [&] {
    if (produced < cap) std::memcpy(out + produced, stage, size_t(std::min(staged, cap - produced)));
    produced += staged;
    staged = 0;
  };
  const uint64_t fast_end = count >= 8 ? (count - 8) * 8 : 0;
  while (pos < fast_end) {
    uint64_t window = load_be64(in + (pos >> 3)) << (pos & 7);
    uint64_t used = 0;
    for (int step = 0; step < 4; ++step) {
      const MultiEntry& m = mt[window >> (64 - kMultiBits)];
      if (!m.n) break;
      std::memcpy(stage + staged, m.bytes, 4);
      staged += m.n;
      used += m.bits;
      window <<= m.bits;
    }
    if (used) {
      pos += used;
      if (staged >= 256) flush();  // room for one more load's 16 bytes and the slack
      continue;
    }
    flush();
    FastEntry e = ft[window >> 48];
    if (e.bits) {
      if (produced < cap) out[produced] = char(e.byte);
      ++produced;
      pos += e.bits;
      continue;
    }
    uint32_t value = 0;
    if (!next_word(in, nbits, pos, value)) break;
    if (produced < cap) out[produced] = char(table_byte(table, value));
    ++produced;
  }
  flush();
  // Tail, bit by bit.
  uint32_t value = 0;
  while (pos < nbits && next_word(in, nbits, pos, value)) {
    if (produced < cap) out[produced] = char(table_byte(table, value));
    ++produced;
  }
  if (decoded_total) *decoded_total = produced;
  return produced < cap ? produced : cap;
}

uint64_t join_count(uint32_t count, uint32_t count_high) {
  return (uint64_t(count_high) << 32) | count;
}

}  // namespace

bool is_code_value(uint32_t v) {
  if (v == 0) return false;
  while (v && !(v & 1)) v >>= 1;  // zeros below the lowest 1 bit are allowed
  for (int zeros = 0; v; v >>= 1) {
    zeros = (v & 1) ? 0 : zeros + 1;
    if (zeros == 2) return false;
  }
  return true;
}

int code_length(uint32_t v) { return v ? 32 - __builtin_clz(v) : 0; }

namespace {
void fill_codec_tables() {
  ascii_dc2.fill(0);
  ascii_dc.fill(0);
  ascii_co2.fill(CodeEntry{});
  ascii_co.fill(CodeEntry{});
  size_t k = 0;
  for (uint32_t v = 1; v <= 65534 && k < kListAlphabet.size(); ++v) {
    if (!is_code_value(v)) continue;
    CodeEntry e{uint16_t(v), uint8_t(code_length(v))};
    if (k < kDictAlphabet.size()) {
      ascii_co[kDictAlphabet[k]] = e;
      ascii_dc[v] = kDictAlphabet[k];
    }
    ascii_co2[kListAlphabet[k]] = e;
    ascii_dc2[v] = kListAlphabet[k];
    ++k;
  }
  build_fast(fast_dc2, ascii_dc2);
  build_fast(fast_dc, ascii_dc);
  build_multi(multi_dc2, ascii_dc2);
  build_multi(multi_dc, ascii_dc);
}
}  // namespace

// Built at the first use, once (lists read on several threads may ask at
// the same time): a start from the images never needs them.
void build_codec_tables() {
  static std::once_flag once;
  std::call_once(once, fill_codec_tables);
}

uint64_t malloc_de2(const char* packed, uint32_t count, uint32_t count_high, char* out,
                    uint64_t out_capacity, uint64_t* decoded_total) {
  build_codec_tables();
  return unpack_fast(multi_dc2, fast_dc2, ascii_dc2, reinterpret_cast<const uint8_t*>(packed),
                     join_count(count, count_high), out, out_capacity, decoded_total);
}

uint64_t malloc_cd(const char* packed, uint32_t count, uint32_t count_high, char* out,
                   uint64_t out_capacity, uint64_t* decoded_total) {
  build_codec_tables();
  return unpack_fast(multi_dc, fast_dc, ascii_dc, reinterpret_cast<const uint8_t*>(packed),
                     join_count(count, count_high), out, out_capacity, decoded_total);
}

namespace {

// Packs with one encoding table; a byte outside the alphabet shows "Error"
// and is left out.
uint64_t pack_with(const std::array<CodeEntry, 256>& table, const char* text, uint64_t n,
                   char* out, uint64_t out_capacity) {
  uint64_t written = 0;
  uint8_t current = 0, mask = 0x80;
  bool full = out_capacity == 0;
  auto put_bit = [&](bool bit) {
    if (bit) current |= mask;
    mask >>= 1;
    if (!mask) {
      if (written < out_capacity) out[written++] = char(current);
      if (written == out_capacity) full = true;
      current = 0;
      mask = 0x80;
    }
  };
  for (uint64_t i = 0; i < n && !full; ++i) {
    CodeEntry e = table[uint8_t(text[i])];
    if (e.length == 0) {
      platform::message_box_a(0, "Error", platform::kOopsTitle, platform::MB_OK | platform::MB_ICONERROR);
      continue;
    }
    for (int b = 0; b < e.length; ++b) put_bit((e.code >> b) & 1);
    put_bit(false);
    put_bit(false);
  }
  if (mask != 0x80 && written < out_capacity) out[written++] = char(current);
  return written;
}

}  // namespace

uint64_t malloc_co2(const char* text, uint32_t count, uint32_t count_high, char* out,
                    uint64_t out_capacity) {
  build_codec_tables();
  return pack_with(ascii_co2, text, join_count(count, count_high), out, out_capacity);
}

uint64_t malloc_co(const char* text, uint32_t count, uint32_t count_high, char* out,
                   uint64_t out_capacity) {
  build_codec_tables();
  return pack_with(ascii_co, text, join_count(count, count_high), out, out_capacity);
}

namespace packed_detail {

uint64_t unpack_reference(const std::array<uint8_t, kCodeTableSize>& table, const uint8_t* in,
                          uint64_t count, char* out, uint64_t out_capacity,
                          uint64_t* decoded_total) {
  // Word by word through the same bit walk as the fast decoder's fallback,
  // written out here once more as the plain rule: 1 bits add the weight,
  // two 0 bits after a non-zero value end the word.
  uint64_t produced = 0;
  uint32_t value = 0, weight = 1;
  int zeros = 0;
  for (uint64_t i = 0; i < count; ++i)
    for (uint8_t mask = 0x80; mask; mask >>= 1) {
      if (in[i] & mask) {
        value |= weight;
        zeros = 0;
      } else {
        ++zeros;
      }
      if (weight < kWeightCap) weight <<= 1;
      if (zeros == 2 && value != 0) {
        if (produced < out_capacity) out[produced] = char(table_byte(table, value));
        ++produced;
        value = 0;
        weight = 1;
        zeros = 0;
      }
    }
  if (decoded_total) *decoded_total = produced;
  return produced < out_capacity ? produced : out_capacity;
}

}  // namespace packed_detail

}  // namespace wb
