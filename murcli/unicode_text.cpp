/*
 * Converts text between bytes and UTF-16, changes its case, reads integers and splits text into
 * lines. Byte decoding ends in convert_with or, for marked UTF-16, in utf16_bytes; simple cases
 * are handled directly and the rest goes to ICU through icu(). One process-wide name holds the
 * ANSI code page: use_locale_code_page sets it from the environment, and ansi_to_utf16 and
 * ansi_text read it. Case mapping comes in two kinds, by single unit, which keeps the length, and
 * by span, which may change it.
 */
#include "murcli/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>

#include "murcli/icu_library.h"
#include "text/cp1251.h"

namespace wb::murcli {
namespace {

// The one place where the code page name lives. It has no lock, so it should be set before other
// threads convert text.
std::string& ansi_name() {
  static std::string name = kDefaultAnsiCodePage;
  return name;
}

using SpanMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// A full case mapping can lengthen text (U+00DF becomes "SS"), hence the eight spare units. If
// they are not enough, ICU reports the length needed and the second attempt uses exactly that. The
// empty locale name is the root locale, so the user's language has no effect. On any other error
// the text comes back unchanged.
std::u16string map_span(std::u16string_view s, SpanMapper fn) {
  if (s.empty()) return {};
  std::u16string out(s.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = fn(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                   reinterpret_cast<const UChar*>(s.data()), static_cast<int32_t>(s.size()), "", &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<size_t>(n), u'\0');
      continue;
    }
    if (U_FAILURE(err)) return std::u16string(s);
    out.resize(static_cast<size_t>(n));
    return out;
  }
  return std::u16string(s);
}

// The value is not checked against a base here; read_integer refuses both -1 and digits that are
// too large for its base.
int hex_value(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Whether bytes read the same in UTF-8 as in code page name: valid UTF-8
// for UTF-8, ASCII for the Windows code pages.
bool reads_as_utf8(std::string_view name, std::string_view bytes) {
  if (name == "UTF-8") return cp1251::valid_utf8(bytes);
  if (name.substr(0, 11) != "windows-125") return false;
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::u16string convert_with(const char* name, std::string_view bytes) {
  if (bytes.empty()) return {};
  // What a run usually meets without ICU; ICU decides the rest (and the
  // replacement characters of invalid input).
  if (reads_as_utf8(name, bytes)) return cp1251::utf8_to_utf16(bytes);
  UErrorCode err = U_ZERO_ERROR;
  // The smart pointer closes the converter on every way out. An unknown converter name gives empty
  // text, not an error.
  std::unique_ptr<UConverter, void (*)(UConverter*)> cnv(icu().ucnv_open(name, &err), icu().ucnv_close);
  if (U_FAILURE(err)) return {};
  // No code page gives more UTF-16 units than it has bytes.
  std::u16string out(bytes.size() + 4, u'\0');
  err = U_ZERO_ERROR;
  int32_t n = icu().ucnv_toUChars(cnv.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                            bytes.data(), static_cast<int32_t>(bytes.size()), &err);
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(n) + 4, u'\0');
    err = U_ZERO_ERROR;
    // The second call is given all the bytes again, so the converter must not keep state from the
    // first.
    icu().ucnv_reset(cnv.get());
    n = icu().ucnv_toUChars(cnv.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), bytes.data(),
                      static_cast<int32_t>(bytes.size()), &err);
  }
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

std::u16string utf16_bytes(std::string_view b, bool big_endian) {
  std::u16string out;
  out.reserve(b.size() / 2);
  // Takes whole pairs only, so an odd last byte is dropped. The bytes 41 04 give U+0441 in
  // little-endian order and U+4104 in big-endian. The caller has already cut off the byte-order
  // mark.
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    auto hi = static_cast<unsigned char>(b[big_endian ? i : i + 1]);
    auto lo = static_cast<unsigned char>(b[big_endian ? i + 1 : i]);
    out.push_back(static_cast<char16_t>(hi << 8 | lo));
  }
  return out;
}

// Simple lower-case mapping of the BMP code units, each block of 256 units
// made when a unit of it is first asked for: a run that meets a few
// scripts does not pay for all of them at its start.
class LowerTable {
 public:
  char16_t operator()(char16_t c) {
    const size_t block = c >> 8;
    // Each block has its own flag, so threads wait only for the block they need. Once made, a
    // block is never written again and can be read without a lock.
    std::call_once(made_[block], [&] { make(block); });
    return blocks_[block][c & 0xFF];
  }

 private:
  void make(size_t block) {
    for (uint32_t i = 0; i < 0x100; ++i) {
      const uint32_t c = uint32_t(block << 8) | i;
      // Half of a surrogate pair is no character and has no lower case, so it maps to itself.
      UChar32 m = U16_IS_SURROGATE(c) ? static_cast<UChar32>(c) : icu().u_tolower(static_cast<UChar32>(c));
      // A mapping outside the BMP would not fit into one unit; the original unit is kept then.
      blocks_[block][i] = static_cast<char16_t>(m > 0xFFFF ? c : static_cast<uint32_t>(m));
    }
  }
  std::array<std::array<char16_t, 0x100>, 0x100> blocks_{};
  std::array<std::once_flag, 0x100> made_;
};

LowerTable& lower_table() {
  static LowerTable table;
  return table;
}

}  // namespace

char16_t lower_unit(char16_t c) {
  // ASCII is answered here without touching the table or ICU.
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return lower_table()(c);
}

char16_t upper_unit(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (U16_IS_SURROGATE(c)) return c;
  UChar32 m = icu().u_toupper(c);
  return m > 0xFFFF ? c : static_cast<char16_t>(m);
}

// Works unit by unit, so the result has the same length and positions in it match those in the
// source. lower_span does not promise that.
std::u16string lower_units(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = lower_unit(c);
  return out;
}

namespace {

// Lower-case Latin letters, which lowering keeps as they are: U+00DF..U+00FF
// but the division sign, and the odd ones of U+0101..U+0137.
bool kept_lower(char16_t c) {
  // Up to U+0137 the odd code of a pair is the small letter. From U+0139 on the odd code is the
  // capital, so the parity test cannot reach further.
  return (c >= 0xDF && c <= 0xFF && c != 0xF7) || (c >= 0x101 && c <= 0x137 && (c & 1));
}

// Whether the root locale's full mapping of s (ICU's, which the spans use)
// is the ASCII rule: ASCII text, and when lowering kept_lower letters too.
bool ascii_mapping(std::u16string_view s, bool lowering) {
  return std::all_of(s.begin(), s.end(), [&](char16_t c) { return c < 0x80 || (lowering && kept_lower(c)); });
}

}  // namespace

std::u16string upper_span(std::u16string_view s) {
  // The kept_lower letters do not count as simple here, since raising does change them.
  if (!ascii_mapping(s, false)) return map_span(s, icu().u_strToUpper);
  std::u16string out(s);
  for (auto& c : out) c = upper_unit(c);
  return out;
}

std::u16string lower_span(std::u16string_view s) {
  if (!ascii_mapping(s, true)) return map_span(s, icu().u_strToLower);
  std::u16string out(s);
  // Only ASCII capitals are left to change; every other unit that passed the test is already lower
  // case.
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

// Accepts leading blanks, a sign, then a hex prefix ($, x or 0x) and digits up to the very end; a
// trailing blank or any other character gives no value. "-$10" is -16.
std::optional<int32_t> read_integer(std::u16string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  int base = 10;
  if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // Empty text, a lone sign or a prefix without digits ends here.
  if (i >= s.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    int d = hex_value(s[i]);
    if (d < 0 || d >= base) return std::nullopt;
    value = value * base + d;
    // Tested after each digit, so value stays far below the 64-bit limit however long the input
    // is.
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  if (negative) value = -value;
  // "$FFFFFFFF" becomes 4294967295 - 4294967296 = -1, while the same number in decimal is refused
  // as out of range.
  if (base == 16 && !negative && value > INT32_MAX) value -= 0x100000000LL;  // hex reads as 32-bit
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::u16string utf8_to_utf16(std::string_view s) { return convert_with("UTF-8", s); }

std::string utf16_to_utf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    // A proper pair becomes one code point, and ++i steps over its second half: D83D DE00 is
    // U+1F600, written as F0 9F 98 80. A half without its partner becomes U+FFFD, so the output is
    // always well-formed UTF-8.
    if (U16_IS_LEAD(c) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) c = U16_GET_SUPPLEMENTARY(c, s[++i]);
    else if (U16_IS_SURROGATE(c)) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

void set_ansi_code_page(std::string name) { ansi_name() = std::move(name); }
const std::string& ansi_code_page() { return ansi_name(); }

// Dashes, underscores and case are ignored in the comparisons, so "utf-8" and "UTF8" are the same,
// and "CP1251" and "windows-1251" both give "windows-1251". No name at all counts as UTF-8.
std::string AnsiCodePageOfCharset(std::string_view codeset) {
  std::string upper;
  for (char c : codeset)
    if (c != '-' && c != '_') upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (upper.empty() || upper == "UTF8" || upper == "ANSIX3.41968" || upper == "ASCII" || upper == "USASCII" ||
      upper == "646")
    return "UTF-8";
  for (const char* prefix : {"CP", "WINDOWS"})
    if (upper.rfind(prefix, 0) == 0) {
      const std::string number = upper.substr(std::string_view(prefix).size());
      // Only 1250 to 1258 are taken here; a name like CP866 goes on to ICU below.
      if (number.size() == 4 && number.rfind("125", 0) == 0 && number[3] >= '0' && number[3] <= '8')
        return "windows-" + number;
    }
  const std::string name(codeset);
  UErrorCode err = U_ZERO_ERROR;
  // Opened only to learn whether ICU knows the name as it was spelt; if not, UTF-8 is used.
  UConverter* cnv = icu().ucnv_open(name.c_str(), &err);
  if (cnv) icu().ucnv_close(cnv);
  return U_SUCCESS(err) ? name : "UTF-8";
}

void use_locale_code_page() {
  std::string named;
  // The first variable that is set and not empty wins, in the order POSIX gives them. The value is
  // needed only when setlocale fails below.
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* v = std::getenv(var); v && *v) {
      named = v;
      break;
    }
  const char* before = std::setlocale(LC_CTYPE, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string it returned.
  const std::string saved = before ? before : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "")) {
    if (const char* cs = nl_langinfo(CODESET)) codeset = cs;
  } else if (const size_t dot = named.find('.'); dot != std::string::npos) {
    // From "ru_RU.CP1251@x" this takes "CP1251". Without an "@" the length becomes huge and substr
    // stops at the end of the string.
    codeset = named.substr(dot + 1, named.find('@', dot) - dot - 1);
  }
  // The locale was changed only to ask for its charset; putting it back leaves character handling
  // elsewhere as it was.
  std::setlocale(LC_CTYPE, saved.c_str());
  set_ansi_code_page(AnsiCodePageOfCharset(codeset));
}

std::u16string ansi_to_utf16(std::string_view bytes) { return convert_with(ansi_name().c_str(), bytes); }

std::u16string ansi_text(std::string_view bytes, const std::string& fallback) {
  if (ansi_name() != "UTF-8") return ansi_to_utf16(bytes);
  const auto n = static_cast<int32_t>(bytes.size());
  // One malformed sequence is enough to read the whole text in the fallback code page; the two are
  // never mixed within a text. U8_NEXT moves i forward and sets c below 0 for such a sequence.
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT(bytes.data(), i, n, c);
    if (c < 0) return convert_with(fallback.c_str(), bytes);
  }
  return convert_with("UTF-8", bytes);
}

std::u16string decode_with(const std::string& converter, std::string_view bytes) {
  return convert_with(converter.c_str(), bytes);
}

// CR, LF and CR LF each end one line. "a", CR LF, CR LF, "b", LF gives "a", "" and "b": empty
// lines are kept, but a break at the very end adds none.
std::vector<std::u16string> split_lines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::u16string> decode_text_lines(std::string_view b) {
  // substr shortens itself to what is there, so input shorter than a mark simply does not match.
  auto starts = [&](std::string_view bom) { return b.substr(0, bom.size()) == bom; };
  if (starts("\xEF\xBB\xBF")) return split_lines(utf8_to_utf16(b.substr(3)));
  if (starts("\xFF\xFE")) return split_lines(utf16_bytes(b.substr(2), false));
  if (starts("\xFE\xFF")) return split_lines(utf16_bytes(b.substr(2), true));
  return split_lines(ansi_text(b));
}

}  // namespace wb::murcli
