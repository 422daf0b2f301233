// murcli's input encodings. Promises: a byte-order mark decides and is
// skipped; the strict UTF-8 test agrees with an independent validator; valid
// UTF-8 (surrogates written as three bytes pass the test) and UTF-16 in
// either order decode to their units exactly; the
// detector's answer maps to the encoding it names; and a text written with
// a mark reads back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "murcli/text_input.h"

using namespace wb;
using namespace wb::murcli;

namespace {

bool starts(std::string_view b, std::string_view m) { return b.substr(0, m.size()) == m; }

Encoding mark_of(std::string_view b) {
  if (starts(b, "\xEF\xBB\xBF")) return Encoding::utf8;
  if (starts(b, "\xFF\xFE")) return Encoding::utf16le;
  if (starts(b, "\xFE\xFF")) return Encoding::utf16be;
  return Encoding::ansi;
}

// Decodes UTF-8 without overlong forms or anything past U+10FFFF; false on
// the first bad sequence. Surrogates written as three bytes pass only with
// `surrogates` (the input test lets them through; decoding does not).
bool decode_utf8(std::string_view s, std::u16string& out, bool surrogates = false) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const unsigned c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
      const unsigned t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = cp << 6 | (t & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (!surrogates && cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      out.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += n;
  }
  return true;
}

std::string encode_utf8(std::u16string_view u) {
  std::string out;
  for (size_t i = 0; i < u.size(); ++i) {
    char32_t cp = u[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | cp >> 6);
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | cp >> 12);
      out += char(0x80 | (cp >> 6 & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | cp >> 18);
      out += char(0x80 | (cp >> 12 & 0x3F));
      out += char(0x80 | (cp >> 6 & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::u16string units(std::string_view b, bool big_endian) {
  std::u16string out;
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    const unsigned x = static_cast<unsigned char>(b[i]), y = static_cast<unsigned char>(b[i + 1]);
    out.push_back(char16_t(big_endian ? (x << 8 | y) : (y << 8 | x)));
  }
  return out;
}

std::string utf16_bytes(std::u16string_view u, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : u) {
    const char hi = char(c >> 8), lo = char(c & 0xFF);
    out += big_endian ? hi : lo;
    out += big_endian ? lo : hi;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  fuzz::check(GetStreamEncoding(in) == mark_of(in), "the mark decides", in);

  std::u16string decoded;
  bool has_high = false;
  for (char c : in) has_high |= static_cast<unsigned char>(c) >= 0x80;
  const bool well_formed = decode_utf8(in, decoded, true);
  fuzz::check(IsValidUtf8(in) == (well_formed && has_high), "strict UTF-8 test", in);
  if (decode_utf8(in, decoded)) {
    std::u16string_view want = decoded;
    if (starts(in, "\xEF\xBB\xBF")) want.remove_prefix(1);
    fuzz::check(decode_bytes(in, Encoding::utf8) == want, "UTF-8 decodes exactly", in);
  }
  for (bool be : {false, true}) {
    std::string_view body = in;
    if (starts(body, be ? "\xFE\xFF" : "\xFF\xFE")) body.remove_prefix(2);
    fuzz::check(decode_bytes(in, be ? Encoding::utf16be : Encoding::utf16le) == units(body, be),
                "UTF-16 decodes unit by unit", in);
  }

  const Detection without = DetectEncoding(in, false);
  fuzz::check(without.by_mark == mark_of(in) && without.detected == Encoding::ansi && without.code_page == 0,
              "no detector: the mark only", in);
  const Detection d = DetectEncoding(in, true);
  fuzz::check(d.by_mark == mark_of(in), "detection keeps the mark", in);
  if (d.by_mark != Encoding::ansi) {
    fuzz::check(d.code_page == 0 && d.detected == Encoding::ansi, "a mark stops detection", in);
  } else {
    Encoding want = Encoding::ansi;
    if (d.code_page == 1200) want = Encoding::utf16le;
    if (d.code_page == 1201) want = Encoding::utf16be;
    if (d.code_page == 65001) want = Encoding::utf8;
    if (d.code_page == -1) want = (IsValidUtf8(in) || (size <= 50 && !has_high)) ? Encoding::utf8 : Encoding::ansi;
    fuzz::check(d.detected == want, "the detector's code page names the encoding", in);
  }

  // The bytes as UTF-16 text, written with a mark in each form, read back.
  const std::u16string text = units(in, false);
  for (bool be : {false, true}) {
    const std::string bytes = utf16_bytes(text, be);
    const Detection m = DetectEncoding(bytes, true);
    fuzz::check(decode_bytes(bytes, m.by_mark) == text, "UTF-16 with a mark reads back", in);
  }
  const std::string u8 = "\xEF\xBB\xBF" + encode_utf8(text);
  std::u16string clean;
  decode_utf8(u8.substr(3), clean);
  fuzz::check(decode_bytes(u8, DetectEncoding(u8, true).by_mark) == clean, "UTF-8 with a mark reads back", in);
  return 0;
}
