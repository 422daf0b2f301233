// Windows-1251: the one place that converts text and folds case.
//
// Internal text is 1251 bytes. UTF-16 and UTF-8 appear only at the edges
// (panes, file names, some files). Conversions keep positions aligned: one
// UTF-16 unit gives exactly one 1251 byte and back, so offsets taken in a
// pane match offsets in its 8-bit text. A unit 1251 cannot hold becomes '?'
// (a surrogate pair therefore becomes "??", two positions as in the pane).
// Text read for analysis (to_analysed) differs in one thing: a letter 1251
// lacks that is a Bulgarian letter with a mark (ѝ, ѐ and their capitals)
// becomes that letter, again one byte for one unit, so the analysis sees
// the word and the pane keeps what the user wrote.
// Byte 0x98 has no character in 1251; it maps to U+0098 and back so that
// every byte survives a round trip.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace wb::cp1251 {

// Unicode value of every byte.
inline constexpr std::array<char16_t, 256> kToUnicode = [] {
  std::array<char16_t, 256> t{};
  for (int i = 0; i < 128; ++i) t[i] = char16_t(i);
  constexpr char16_t high[64] = {
      0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
      0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
      0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
      0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
      0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
      0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
  };
  for (int i = 0; i < 64; ++i) t[128 + i] = high[i];
  for (int i = 0; i < 64; ++i) t[192 + i] = char16_t(0x0410 + i);
  return t;
}();

inline constexpr char kUnmappable = '?';

// The byte of the Bulgarian base letter of a letter 1251 lacks: и for ѝ
// (U+045D), е for ѐ (U+0450), И for Ѝ (U+040D), Е for Ѐ (U+0400); -1 for
// every other unit.
constexpr int base_letter_byte(char32_t c) {
  switch (c) {
    case 0x045D: return 0xE8;
    case 0x0450: return 0xE5;
    case 0x040D: return 0xC8;
    case 0x0400: return 0xC5;
    default: return -1;
  }
}

// The 1251 byte of a Unicode value; -1 when 1251 has none.
constexpr int byte_of(char32_t c) {
  if (c < 0x80) return int(c);
  if (c >= 0x0410 && c <= 0x044F) return int(c - 0x0410 + 0xC0);
  for (int i = 0x80; i < 0xC0; ++i)
    if (kToUnicode[i] == c) return i;
  return -1;
}

namespace detail {
struct CasePairs {
  std::array<uint8_t, 256> lower{}, upper{};
};
inline constexpr CasePairs kCase = [] {
  CasePairs p;
  for (int i = 0; i < 256; ++i) p.lower[i] = p.upper[i] = uint8_t(i);
  auto pair = [&](int up, int lo) {
    p.lower[up] = uint8_t(lo);
    p.upper[lo] = uint8_t(up);
  };
  for (int i = 'A'; i <= 'Z'; ++i) pair(i, i + 32);
  for (int i = 0xC0; i <= 0xDF; ++i) pair(i, i + 32);
  constexpr int other[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                              {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                              {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
  for (auto& o : other) pair(o[0], o[1]);
  return p;
}();
}  // namespace detail

constexpr char to_lower(char c) { return char(detail::kCase.lower[uint8_t(c)]); }
constexpr char to_upper(char c) { return char(detail::kCase.upper[uint8_t(c)]); }
constexpr bool is_upper(char c) { return detail::kCase.lower[uint8_t(c)] != uint8_t(c); }
constexpr bool is_lower(char c) { return detail::kCase.upper[uint8_t(c)] != uint8_t(c); }

void lower_in_place(std::string& s);
void upper_in_place(std::string& s);
void lower_in_place(char* s);  // NUL-terminated
void upper_in_place(char* s);
std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);

// Case-insensitive order: bytes folded to lower case, compared unsigned.
// A text sorts before every longer text it begins.
int icmp(std::string_view a, std::string_view b);
int icmp(const char* a, const char* b);
int icmp_n(const char* a, const char* b, size_t n);
// First place of needle in hay without regard to case; npos when absent.
size_t ifind(std::string_view hay, std::string_view needle, size_t from = 0);
// True when s ends in tail without regard to case.
bool iends_with(std::string_view s, std::string_view tail);
// Plain byte order (unsigned), like strcmp.
int cmp(const char* a, const char* b);

// Case folding for UTF-16 text whose characters 1251 holds; others unchanged.
char16_t to_lower(char16_t c);
char16_t to_upper(char16_t c);
int icmp(std::u16string_view a, std::u16string_view b);
// Case of a character in the wider scripts a user's text may hold: what
// 1251 holds as above, and beyond it Latin-1, Latin Extended-A, basic Greek
// and the Cyrillic of U+0400-U+045F; anything else has no case here.
char16_t to_lower_wide(char16_t c);
char16_t to_upper_wide(char16_t c);

// Conversions.
std::u16string to_utf16(std::string_view cp1251);
std::string from_utf16(std::u16string_view utf16);  // one byte per unit
// As from_utf16, for text the program analyses: a letter with a base letter
// (base_letter_byte) becomes it, any other unit 1251 lacks `unmappable`.
std::string to_analysed(std::u16string_view utf16, char unmappable = kUnmappable);
std::string to_utf8(std::string_view cp1251);
std::string from_utf8(std::string_view utf8);  // '?' for what 1251 lacks
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);
// True when every byte belongs to a well-formed UTF-8 sequence (no overlong
// forms, surrogates or code points past U+10FFFF).
bool valid_utf8(std::string_view bytes);

// The nearest 1251 spelling of a text, for data taken in from outside (not
// for pane text: it does not keep positions). Latin letters with
// diacritics that 1251 lacks become their base letters (é e, ş s, ł l,
// ø o), ѝ and ѐ their base letters, æ œ ß þ ĳ their two-letter forms, and combining marks
// (U+0300..U+036F) are dropped; what is still missing becomes '?' as in
// from_utf16. `changed` (when given) is set when any letter was replaced
// or mark dropped.
std::string from_utf16_nearest(std::u16string_view utf16, bool* changed = nullptr);
std::string from_utf8_nearest(std::string_view utf8, bool* changed = nullptr);

// Compile-time 1251 literals: "Речникът"_cp is a std::string_view over
// NUL-terminated 1251 bytes. A character 1251 cannot hold does not compile.
namespace detail {
template <size_t N>
struct Utf8Literal {
  char bytes[N]{};
  size_t out_len = 0;
  consteval Utf8Literal(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = s[i];
    for (size_t i = 0; i + 1 < N;) {
      i += seq_len(uint8_t(bytes[i]));
      ++out_len;
    }
  }
  static constexpr size_t seq_len(uint8_t b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    throw std::logic_error("bad UTF-8 in literal");
  }
};

// constexpr, not consteval: kEncoded forces the evaluation at compile time,
// and clang 14 refuses consteval calls with arguments computed in a loop.
template <Utf8Literal L>
constexpr std::array<char, L.out_len + 1> encode_literal() {
  std::array<char, L.out_len + 1> out{};
  size_t o = 0;
  for (size_t i = 0; i + 1 < sizeof(L.bytes);) {
    uint8_t b = uint8_t(L.bytes[i]);
    size_t n = L.seq_len(b);
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (uint8_t(L.bytes[i + k]) & 0x3F);
    int v = byte_of(c);
    if (v < 0) throw std::logic_error("character not in Windows-1251");
    out[o++] = char(v);
    i += n;
  }
  out[o] = 0;
  return out;
}

template <Utf8Literal L>
inline constexpr auto kEncoded = encode_literal<L>();

// The bytes and their view live in a template over the bytes, and the
// literal yields a reference to that view, never a temporary: clang 14
// crashes when it has to print a literal with a class template argument.
template <char... C>
struct Bytes {
  static constexpr char data[sizeof...(C) + 1] = {C..., '\0'};
  static constexpr std::string_view view{data, sizeof...(C)};
};
template <Utf8Literal L, size_t... I>
constexpr const std::string_view& literal_view(std::index_sequence<I...>) {
  return Bytes<kEncoded<L>[I]...>::view;
}
}  // namespace detail

}  // namespace wb::cp1251

namespace wb {
template <cp1251::detail::Utf8Literal L>
constexpr const std::string_view& operator""_cp() {
  return cp1251::detail::literal_view<L>(std::make_index_sequence<L.out_len>{});
}
}  // namespace wb
