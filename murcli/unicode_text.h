// Small text services of the console tool over UTF-16: per-unit case
// mapping, whole-span case mapping, integer reading, the ANSI code page, and
// decoding a text file's bytes into lines. Character data comes from ICU.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb::murcli {

// One code unit to one code unit (simple case mapping); surrogate halves and
// characters whose mapping leaves the BMP stay as they are.
char16_t lower_unit(char16_t c);
char16_t upper_unit(char16_t c);
// Every code unit through lower_unit: the result has the same length.
std::u16string lower_units(std::u16string_view s);

// Full case mapping of a whole span (lengths may change, e.g. "ß" -> "SS").
std::u16string upper_span(std::u16string_view s);
std::u16string lower_span(std::u16string_view s);

// Reads an integer: leading blanks, an optional sign, then decimal digits,
// or hexadecimal digits after "$", "x" or "0x" (x in either case). Anything
// else, trailing characters included, or a value outside 32 bits gives
// nothing.
std::optional<int32_t> read_integer(std::u16string_view s);

std::u16string utf8_to_utf16(std::string_view s);
std::string utf16_to_utf8(std::u16string_view s);

// The code page that stands for the system ANSI code page (command-line
// arguments, standard input and files without a byte-order mark, "\xHH"
// escapes). An ICU converter name; "windows-1251" until the program takes
// it from the user's locale (use_locale_code_page).
constexpr const char* kDefaultAnsiCodePage = "windows-1251";
void set_ansi_code_page(std::string name);
const std::string& ansi_code_page();
// The converter for a locale's character set (nl_langinfo(CODESET), or the
// part after the dot of a locale name): "windows-125x" for CP125x,
// "UTF-8" for UTF-8, and for plain ASCII (the C locale) or a set the
// converters do not know, since UTF-8 reads ASCII unchanged and loses
// nothing of other text.
std::string AnsiCodePageOfCharset(std::string_view codeset);
// Sets the ANSI code page from the user's locale (LC_ALL, LC_CTYPE, LANG).
// A locale that is not installed still gives the character set its name
// carries ("bg_BG.CP1251").
void use_locale_code_page();
// Bytes in the ANSI code page to UTF-16 (one byte gives one unit for the
// single-byte code pages).
std::u16string ansi_to_utf16(std::string_view bytes);

// Bytes without a byte-order mark read as ANSI text. A UTF-8 locale reads
// no single-byte text: bytes that are no UTF-8 are read with the fallback
// converter there (Windows-1251, the tool's home code page, unless the
// caller knows better) rather than turned into replacement marks.
std::u16string ansi_text(std::string_view bytes, const std::string& fallback = "windows-1251");

// Bytes through an ICU converter; empty when the converter is unknown.
std::u16string decode_with(const std::string& converter, std::string_view bytes);

// Splits decoded text into lines at CR LF, CR or LF; a break at the very end
// does not start another line.
std::vector<std::u16string> split_lines(std::u16string_view text);

// A text file's bytes as lines: a byte-order mark selects UTF-8 or UTF-16
// (either byte order); without one they are ANSI text (ansi_text).
std::vector<std::u16string> decode_text_lines(std::string_view bytes);

}  // namespace wb::murcli
