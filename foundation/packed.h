// The packed-file codec: every byte becomes a variable-length code word
// chosen by its place in a fixed alphabet; each code word ends with two 0
// bits.
//
// Code values are the positive integers whose binary digits, read from the
// least significant bit up to the highest set bit, never show two 0 bits in
// a row after the first 1 bit (1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, ...).
// The n-th code value (from 0) is the code of the n-th byte of an alphabet.
// A code word is its bits from the least significant up, then "00"; bits
// are packed from the most significant bit of each byte down.
//
// A packed file is: code bytes, one blank, the unpacked length in decimal.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "text/cp1251.h"

namespace wb {

namespace packed_detail {

// An alphabet from a few runs of bytes in priority order, completed with
// every byte not yet used, in ascending order, up to N bytes.
template <size_t N>
constexpr std::array<uint8_t, N> make_alphabet(std::initializer_list<std::string_view> runs,
                                               bool fill_rest) {
  std::array<uint8_t, N> a{};
  std::array<bool, 256> used{};
  size_t n = 0;
  for (std::string_view run : runs)
    for (char c : run) {
      uint8_t b = uint8_t(c);
      if (used[b] || n == N) throw "alphabet: repeated byte or too many bytes";
      used[b] = true;
      a[n++] = b;
    }
  if (fill_rest)
    for (int b = 0; b < 256 && n < N; ++b)
      if (!used[b]) {
        used[b] = true;
        a[n++] = uint8_t(b);
      }
  if (n != N) throw "alphabet: wrong size";
  return a;
}

}  // namespace packed_detail

// The list alphabet: all 256 byte values, the most frequent bytes of
// Bulgarian and English list texts first (they get the shortest codes).
inline constexpr std::array<uint8_t, 256> kListAlphabet = [] {
  using namespace std::string_view_literals;
  return packed_detail::make_alphabet<256>(
      {
          "\n\r "sv,                                   // line ends and blank
          "оаеинтрсвлкдпмзяъугбчшжйцхюфщьыэ"_cp,       // Cyrillic, by frequency
          "etaoinsrhldcumfpgwybvkxjqz"sv,              // Latin, by frequency
          "0123456789"sv,                              // digits
          ".,-'`/():;\"!?\t_=+*&%#@$[]{}<>|~^\\"sv,    // separators and signs
          "ПСКМБВДНТГАРИЛОЕЗХЧШФЦЖЯЮЙЩЪЬЫЭУ"_cp,       // Cyrillic capitals
          "SCPMTABDRFGHLEWNIOKJVUYQZX"sv,              // Latin capitals
          "\x92\x93\x94\x96\x97\xAB\xBB\xB9"sv,        // typographic signs
          "ёЁ"_cp,                                     // yo (foreign words)
      },
      true);  // then every other byte, ascending
}();

// The dictionary alphabet: the 128 bytes of the word-form dictionary's
// lemma lists (lemma, blank, type code of digits, Latin letters and '_',
// line end).
inline constexpr std::array<uint8_t, 128> kDictAlphabet = [] {
  using namespace std::string_view_literals;
  return packed_detail::make_alphabet<128>(
      {
          "\n "sv,                                     // line end and blank
          "оаеинтрсвлкдпмзяъугбчшжйцхюфщьыэ"_cp,       // Cyrillic, by frequency
          "0123456789"sv,                              // type code digits
          "azdbcefghijklmnopqrstuvwxy_"sv,             // type code letters
          "-'`\r\t.,()/:;\"!?"sv,                      // separators and signs
          "ПСКМБВДНТГАРИЛОЕЗХЧШФЦЖЯЮЙЩЪЬЫЭУ"_cp,       // Cyrillic capitals
          "ёЁ"_cp,                                     // yo (foreign words)
          "\x92+=*&%#@"sv,                             // rare signs
      },
      false);
}();

// One row of an encoding table; length 0 for a byte outside the alphabet.
struct CodeEntry {
  uint16_t code = 0;
  uint8_t length = 0;
};

inline constexpr int kCodeTableSize = 1024;  // every code fits in 10 bits

// Decoding tables (code value -> byte, 0 for none) and encoding tables
// (byte -> code), list and dictionary alphabet. Filled by
// build_codec_tables.
extern std::array<uint8_t, kCodeTableSize> ascii_dc2;
extern std::array<uint8_t, kCodeTableSize> ascii_dc;
extern std::array<CodeEntry, 256> ascii_co2;
extern std::array<CodeEntry, 256> ascii_co;

// Builds the four tables (and the decoders' fast tables) once; later calls
// return at once. The codec functions call it themselves.
void build_codec_tables();

// True when v obeys the code-value rule above.
bool is_code_value(uint32_t v);
// Number of binary digits up to the highest set bit (0 for 0).
int code_length(uint32_t v);

// Unpacking with the list table (malloc_de2) or the dictionary table
// (malloc_cd). The packed byte count is (count_high << 32) | count. At most
// out_capacity bytes are written to out; the result is the number written.
// When decoded_total is given it receives the number of bytes the packed
// data holds (more than the result when the output was too small).
uint64_t malloc_de2(const char* packed, uint32_t count, uint32_t count_high, char* out,
                    uint64_t out_capacity, uint64_t* decoded_total = nullptr);
uint64_t malloc_cd(const char* packed, uint32_t count, uint32_t count_high, char* out,
                   uint64_t out_capacity, uint64_t* decoded_total = nullptr);

// Packing with the list table. A byte outside the alphabet shows "Error" in
// an "Oops!" box and is left out. Writes at most out_capacity bytes (packing
// stops when the output is full); the result is the number written.
uint64_t malloc_co2(const char* text, uint32_t count, uint32_t count_high, char* out,
                    uint64_t out_capacity);
// The same with the dictionary table (the word-form dictionary's lemma file).
uint64_t malloc_co(const char* text, uint32_t count, uint32_t count_high, char* out,
                   uint64_t out_capacity);

// Output room that always suffices for packing `count` bytes (12 bits per
// byte at most).
constexpr uint64_t packed_capacity(uint64_t count) { return (count * 12 + 7) / 8; }
// Most bytes that `packed_count` packed bytes can hold (3 bits per code word
// at least).
constexpr uint64_t unpacked_bound(uint64_t packed_count) { return packed_count * 8 / 3; }

namespace packed_detail {
// The plain bit-by-bit decoder: the reference the table-driven one must
// match. `table` is ascii_dc2 or ascii_dc.
uint64_t unpack_reference(const std::array<uint8_t, kCodeTableSize>& table, const uint8_t* in,
                          uint64_t count, char* out, uint64_t out_capacity,
                          uint64_t* decoded_total);
}  // namespace packed_detail

}  // namespace wb
