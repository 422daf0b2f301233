#include "text/cp1251.h"

#include <cstring>

namespace wb::cp1251 {
namespace {

// Reverse table for U+0000..U+04FF plus the few punctuation marks above.
struct FromUnicode {
  std::array<int16_t, 0x500> low{};
  FromUnicode() {
    low.fill(-1);
    for (int b = 0; b < 256; ++b)
      if (kToUnicode[b] < 0x500) low[kToUnicode[b]] = int16_t(b);
  }
  int operator()(char32_t c) const {
    if (c < 0x500) return low[c];
    if (c >= 0x2000 && c <= 0x2200) return byte_of(c);
    return -1;
  }
};
const FromUnicode kFrom;

// The byte of every code point below U+0800 (what two UTF-8 bytes hold).
constexpr std::array<char, 0x800> kFromTwoBytes = [] {
  std::array<char, 0x800> t{};
  for (char32_t c = 0; c < 0x800; ++c) {
    const int b = byte_of(c);
    t[c] = b < 0 ? kUnmappable : char(b);
  }
  return t;
}();

char byte_or_unmappable(char32_t c) {
  int b = kFrom(c);
  return b < 0 ? kUnmappable : char(b);
}

// Decodes one UTF-8 sequence at s[i]; malformed input yields U+FFFD, one byte.
char32_t next_utf8(std::string_view s, size_t& i) {
  uint8_t b = uint8_t(s[i]);
  size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < n; ++k) {
    uint8_t cb = uint8_t(s[i + k]);
    if ((cb & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (cb & 0x3F);
  }
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += n;
  return c;
}

void put_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

void lower_in_place(std::string& s) {
  for (char& c : s) c = to_lower(c);
}
void upper_in_place(std::string& s) {
  for (char& c : s) c = to_upper(c);
}
void lower_in_place(char* s) {
  for (; *s; ++s) *s = to_lower(*s);
}
void upper_in_place(char* s) {
  for (; *s; ++s) *s = to_upper(*s);
}
std::string to_lower(std::string_view s) {
  std::string r(s);
  lower_in_place(r);
  return r;
}
std::string to_upper(std::string_view s) {
  std::string r(s);
  upper_in_place(r);
  return r;
}

// Equal bytes fold alike: only bytes that differ are folded.
int icmp(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    uint8_t x = uint8_t(to_lower(a[i])), y = uint8_t(to_lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int icmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (*a == *b) {
      if (*a == 0) return 0;
      continue;
    }
    uint8_t x = uint8_t(to_lower(*a)), y = uint8_t(to_lower(*b));
    if (x != y) return x < y ? -1 : 1;
  }
}

int icmp_n(const char* a, const char* b, size_t n) {
  for (; n > 0; --n, ++a, ++b) {
    uint8_t x = uint8_t(to_lower(*a)), y = uint8_t(to_lower(*b));
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

int cmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    uint8_t x = uint8_t(*a), y = uint8_t(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

size_t ifind(std::string_view hay, std::string_view needle, size_t from) {
  if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  if (needle.size() > hay.size()) return std::string_view::npos;
  char first = to_lower(needle[0]);
  for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
    if (to_lower(hay[i]) != first) continue;
    size_t k = 1;
    while (k < needle.size() && to_lower(hay[i + k]) == to_lower(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

bool iends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && icmp(s.substr(s.size() - tail.size()), tail) == 0;
}

char16_t to_lower(char16_t c) {
  int b = kFrom(c);
  return b < 0 ? c : kToUnicode[uint8_t(to_lower(char(b)))];
}
char16_t to_upper(char16_t c) {
  int b = kFrom(c);
  return b < 0 ? c : kToUnicode[uint8_t(to_upper(char(b)))];
}
namespace {
// Latin Extended-A: capitals on even code points, but for the stretch
// U+0139-U+0148 and U+0179-U+017E (capitals on odd ones); U+0138 and U+0149
// have no pair.
bool latin_a_capital(char16_t c) {
  if (c == 0x0138 || c == 0x0149 || c == 0x017F) return false;
  const bool odd_stretch = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
  return odd_stretch ? (c & 1) == 1 : (c & 1) == 0;
}
bool latin_a(char16_t c) {
  return c >= 0x0100 && c <= 0x017E && c != 0x0138 && c != 0x0149 && c != 0x0130 && c != 0x0131 && c != 0x0178;
}
}  // namespace

char16_t to_lower_wide(char16_t c) {
  if (kFrom(c) >= 0) return to_lower(c);
  if ((c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) || (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) ||
      (c >= 0x0410 && c <= 0x042F))
    return char16_t(c + 0x20);
  if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 0x50);
  if (c == 0x0178) return 0x00FF;
  if (c == 0x0130) return u'i';
  if (latin_a(c) && latin_a_capital(c)) return char16_t(c + 1);
  return c;
}

char16_t to_upper_wide(char16_t c) {
  if (kFrom(c) >= 0) return to_upper(c);
  if ((c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) || (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) ||
      (c >= 0x0430 && c <= 0x044F))
    return char16_t(c - 0x20);
  if (c == 0x00FF) return 0x0178;
  if (c == 0x0131) return u'I';
  if (c >= 0x0450 && c <= 0x045F) return char16_t(c - 0x50);
  if (latin_a(c) && !latin_a_capital(c) && c > 0x0100) return char16_t(c - 1);
  return c;
}

int icmp(std::u16string_view a, std::u16string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t x = to_lower(a[i]), y = to_lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::u16string to_utf16(std::string_view s) {
  std::u16string r(s.size(), u'\0');
  for (size_t i = 0; i < s.size(); ++i) r[i] = kToUnicode[uint8_t(s[i])];
  return r;
}

std::string from_utf16(std::u16string_view s) {
  std::string r(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) r[i] = byte_or_unmappable(s[i]);
  return r;
}

std::string to_analysed(std::u16string_view s, char unmappable) {
  std::string r(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    int b = kFrom(s[i]);
    if (b < 0) b = base_letter_byte(s[i]);
    r[i] = b < 0 ? unmappable : char(b);
  }
  return r;
}

std::string to_utf8(std::string_view s) {
  std::string r;
  r.reserve(s.size() * 2);
  for (char c : s) put_utf8(r, kToUnicode[uint8_t(c)]);
  return r;
}

std::string from_utf8(std::string_view s) {
  // Never more bytes than the input's (four bytes give at most two).
  std::string r(s.size(), '\0');
  char* out = r.data();
  const char* const begin = s.data();
  const char* in = begin;
  const char* const end = begin + s.size();
  while (in < end) {
    const uint8_t b = uint8_t(*in);
    if (b < 0x80) {
      *out++ = char(b);
      ++in;
      // What follows may be a run of ASCII: eight bytes at a time.
      for (uint64_t w; end - in >= 8; in += 8, out += 8) {
        std::memcpy(&w, in, 8);
        if ((w & 0x8080808080808080ull) != 0) break;
        std::memcpy(out, &w, 8);
      }
      continue;
    }
    // A lead byte C2..DF with its continuation (all of Cyrillic) is always
    // well formed: neither overlong nor a surrogate.
    if (b >= 0xC2 && b <= 0xDF && end - in >= 2 && (uint8_t(in[1]) & 0xC0) == 0x80) {
      *out++ = kFromTwoBytes[size_t(b & 0x1F) << 6 | (uint8_t(in[1]) & 0x3F)];
      in += 2;
      continue;
    }
    size_t i = size_t(in - begin);
    const char32_t c = next_utf8(s, i);
    in = begin + i;
    // Beyond the 16-bit range: two positions, as its surrogate pair in a pane.
    if (c >= 0x10000) *out++ = kUnmappable;
    *out++ = byte_or_unmappable(c);
  }
  r.resize(size_t(out - r.data()));
  return r;
}

bool valid_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    next_utf8(s, i);
    // A bad sequence is stepped over one byte at a time.
    if (i - at == 1 && uint8_t(s[at]) >= 0x80) return false;
  }
  return true;
}

std::u16string utf8_to_utf16(std::string_view s) {
  // Never more units than bytes (four bytes give at most a pair).
  std::u16string r(s.size(), u'\0');
  char16_t* out = r.data();
  for (size_t i = 0; i < s.size();) {
    const uint8_t b = uint8_t(s[i]);
    if (b < 0x80) {
      *out++ = char16_t(b);
      ++i;
      continue;
    }
    char32_t c = next_utf8(s, i);
    if (c >= 0x10000) {
      c -= 0x10000;
      *out++ = char16_t(0xD800 + (c >> 10));
      *out++ = char16_t(0xDC00 + (c & 0x3FF));
    } else {
      *out++ = char16_t(c);
    }
  }
  r.resize(size_t(out - r.data()));
  return r;
}

std::string utf16_to_utf8(std::u16string_view s) {
  std::string r;
  r.reserve(s.size() * 2);
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    put_utf8(r, c);
  }
  return r;
}

namespace {
// Base letters of U+00C0..U+017F, one per code point ('_': none, or one of
// the two-letter forms below). Made from the canonical decompositions, with
// the letters that have none (ø đ ł ı ŧ ħ ŋ ...) written by hand.
constexpr std::string_view kLatinBase =
    "AAAAAA_CEEEEIIIIDNOOOOO_OUUUUY__"   // C0
    "aaaaaa_ceeeeiiiidnooooo_ouuuuy_y"   // E0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"   // 100
    "GgGgHhHhIiIiIiIiIi__JjKkkLlLlLlL"   // 120
    "lLlNnNnNnnNnOoOoOo__RrRrRrSsSsSs"   // 140
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";  // 160
// Base letters of U+01CD..U+01DC (the caron and diaeresis vowels).
constexpr std::string_view kCaronBase = "AaIiOoUuUuUuUuUu";
// Every byte as a one-byte text (the Cyrillic base letters' spellings).
constexpr std::array<char, 256> kToBase = [] {
  std::array<char, 256> t{};
  for (int i = 0; i < 256; ++i) t[size_t(i)] = char(i);
  return t;
}();

// The nearest spelling of one unit that 1251 lacks; empty when none.
std::string_view nearest_letters(char16_t c) {
  switch (c) {
    case 0x00C6: return "AE";
    case 0x00E6: return "ae";
    case 0x00DF: return "ss";
    case 0x00DE: return "TH";
    case 0x00FE: return "th";
    case 0x0132: return "IJ";
    case 0x0133: return "ij";
    case 0x0152: return "OE";
    case 0x0153: return "oe";
    case 0x0218: return "S";  // comma below
    case 0x0219: return "s";
    case 0x021A: return "T";
    case 0x021B: return "t";
    default: break;
  }
  if (const int b = base_letter_byte(c); b >= 0) return std::string_view(&kToBase[size_t(b)], 1);
  if (c >= 0x00C0 && c < 0x0180 && kLatinBase[c - 0x00C0] != '_') return kLatinBase.substr(c - 0x00C0, 1);
  if (c >= 0x01CD && c <= 0x01DC) return kCaronBase.substr(c - 0x01CD, 1);
  return {};
}
}  // namespace

std::string from_utf16_nearest(std::u16string_view s, bool* changed) {
  std::string r;
  r.reserve(s.size());
  bool any = false;
  for (char16_t c : s) {
    if (const int b = kFrom(c); b >= 0) {
      r += char(b);
    } else if (c >= 0x0300 && c <= 0x036F) {
      any = true;
    } else if (const std::string_view n = nearest_letters(c); !n.empty()) {
      r += n;
      any = true;
    } else {
      r += kUnmappable;
    }
  }
  if (changed) *changed = any;
  return r;
}

std::string from_utf8_nearest(std::string_view utf8, bool* changed) {
  return from_utf16_nearest(utf8_to_utf16(utf8), changed);
}

}  // namespace wb::cp1251
