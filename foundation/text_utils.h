// Small operations on Windows-1251 texts (and a few on UTF-16 texts) in
// caller buffers: deleting characters, blanks, substring replacement,
// capitalisation, words of a definition, case-insensitive and whole-word
// search, bit strings, hexadecimal labels, UTF-8 and the text scrambler.
//
// Every operation stays inside its buffer: outputs without a fixed size
// take the buffer size (array overloads deduce it), a result that does not
// fit is cut and terminated, and the result tells so. A null text counts as
// an empty one. Case is folded by wb::cp1251 only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wb {

// Fixed limits of the operations below.
inline constexpr size_t kCapitalizeMax = 511;     // bytes copied by capitalize_*
inline constexpr size_t kSearchCopyMax = 1023;    // bytes searched by my_strcasestr*
inline constexpr size_t kAnsiToUtf8Size = 128;    // bytes of out, terminator included
inline constexpr size_t kByte2BinGlSize = 16384;  // bytes of byte2bin_gl
inline constexpr size_t kByte2BinLine = 15;       // bytes byte2bin writes per byte

// --------------------------------------------------- characters and blanks
// A blank is the space 0x20 only.

void remove_char(char* text, char c);  // c == 0 does nothing
void remove_charW(char16_t* text, char16_t u);
void remove_charW_last(char16_t* text, char16_t u);
// Drops leading and trailing blanks, reduces inner runs to one blank.
void remove_extra_spaces(char* text);
void remove_extra_spacesW(char16_t* text);
// Drops leading and trailing blanks, keeps inner runs.
void remove_extra_spaces_ends(char* text);
void remove_leading_spaces(char* text);
// Joins lines: a CR after a hyphen is deleted, every other CR becomes a
// blank (LF stays); then remove_extra_spaces.
void replace_EOLs_with_spaces(char* text);

// ------------------------------------------------- substring replacement
// The text to find must not be empty: an empty one replaces nothing and the
// result is -1 (out, where there is one, then holds the plain copy).

// In place. Returns the number of replacements; -1 (text unchanged) when the
// replacement is longer than find, since the text could then outgrow its
// buffer.
int replace_substring_inside(char* text, const char* find, const char* replacement);

// Every occurrence replaced, into out of out_size bytes. Returns the number
// of replacements, -1 when the result was cut to fit.
int replace_substring(const char* text, char* out, size_t out_size, const char* find,
                      const char* replacement);
template <size_t N>
int replace_substring(const char* text, char (&out)[N], const char* find,
                      const char* replacement) {
  return replace_substring(text, out, N, find, replacement);
}

// Like replace_substring, but out stays empty when nothing was replaced
// (callers read the empty result as "not found").
int replace_substringW(const char16_t* text, char16_t* out, size_t out_size, const char16_t* find,
                       const char16_t* replacement);
template <size_t N>
int replace_substringW(const char16_t* text, char16_t (&out)[N], const char16_t* find,
                       const char16_t* replacement) {
  return replace_substringW(text, out, N, find, replacement);
}

// Like replace_substringW, but with no occurrence out is a copy of the text.
// Returns out.
char16_t* replace_substringW2(const char16_t* text, char16_t* out, size_t out_size,
                              const char16_t* find, const char16_t* replacement);
template <size_t N>
char16_t* replace_substringW2(const char16_t* text, char16_t (&out)[N], const char16_t* find,
                              const char16_t* replacement) {
  return replace_substringW2(text, out, N, find, replacement);
}

// The first occurrence replaced; out empty when there is none. Returns 1
// replaced, 0 none, -1 when the result was cut to fit.
int replace_substring_once(const char* text, char* out, size_t out_size, const char* find,
                           const char* replacement);
template <size_t N>
int replace_substring_once(const char* text, char (&out)[N], const char* find,
                           const char* replacement) {
  return replace_substring_once(text, out, N, find, replacement);
}

// The first occurrence replaced; returns its place in the text, or null with
// out empty when there is none.
const char16_t* replace_substring_onceW(const char16_t* text, char16_t* out, size_t out_size,
                                        const char16_t* find, const char16_t* replacement);
template <size_t N>
const char16_t* replace_substring_onceW(const char16_t* text, char16_t (&out)[N],
                                        const char16_t* find, const char16_t* replacement) {
  return replace_substring_onceW(text, out, N, find, replacement);
}

// ------------------------------------------------------- capitalisation
// A suggestion list separates its items with "| "; a stress mark "`" may
// precede an item. Outputs of the copying forms hold kCapitalizeMax + 1
// bytes.

void capitalize_all_first(const char* text, char* out);
void capitalize_all_first2(char* text);
void lowercase_all_first2(char* text);
void capitalize_all(const char* text, char* out);
void capitalize_all2(char* text);
int is_all_upper(const char* word);  // 1 when no byte is in ascii_lower
int is_all_lower(const char* word);  // 1 when no byte is in ascii_upper

// ------------------------------------------------- words of a definition

// The n-th word (from 1) of a definition into out (size bytes): words end at
// blanks; opening quotes 0x22 and 0x84 are skipped; the word ends before a
// blank, comma, 0x22 or 0x93. 1 when found; 0 (a box, out unchanged) when
// the text has fewer words.
int Get_Nth_TokenA(int n, const char* text, char* out, int size);
// The same, returning the word's offset in the text, -1 for none.
int Get_Nth_TokenA2(int n, const char* text, char* out, int size);
// 1 plus the number of runs of blanks and underscores.
int GetWordCountA(const char* text);

// ------------------------------------------------------------- searches
// Case-insensitive, over the first kSearchCopyMax bytes of the text. An
// empty needle, or one longer than kSearchCopyMax, finds nothing.

const char* my_strcasestr(const char* text, const char* needle);
char* my_strcasestr(char* text, const char* needle);
// Only whole words: no letter of ascii_latin_cyrillic right before or after.
const char* my_strcasestr_word(const char* text, const char* needle);
char* my_strcasestr_word(char* text, const char* needle);
// Whole words not joined by a hyphen either.
const char* my_strcasestr_word_no_hyphen(const char* text, const char* needle);
char* my_strcasestr_word_no_hyphen(char* text, const char* needle);

// ------------------------------------------------ bits, bytes, encodings

// Bit 1 is the lowest bit of the first byte, bit 9 the lowest of the second.
// Bit numbers below 1 are ignored (read as 0).
int set_bit_in_string(unsigned char* bytes, int bit);
int read_bit_in_string(const unsigned char* bytes, int bit);
// Two upper-case hexadecimal digits and a terminator (3 bytes).
void ByteToHexLabel(unsigned char b, char* out);

// "\x" and two hexadecimal digits per byte of the last byte2bin call.
extern char byte2bin_gl[kByte2BinGlSize];
// For each byte one line "bbbb bbbb c HH\n" (kByte2BinLine bytes) into out,
// which holds count * kByte2BinLine + 1 bytes. byte2bin_gl takes the bytes
// that fit whole (4,095).
void byte2bin(const unsigned char* bytes, char* out, int count);

// The 1251 text as UTF-8 into out (kAnsiToUtf8Size bytes); a longer result
// is cut before the character that does not fit. A null text shows the
// "DDD 12" box and leaves out empty.
void ansi_to_utf8(const char* text, char* out);

// The per-position scrambler of stored texts. textscramble returns the
// length, or -1 (text unchanged) when a byte lies outside the range that
// scrambles reversibly (kScrambleFirst..kScrambleLast).
inline constexpr unsigned char kScrambleFirst = 0x03;
inline constexpr unsigned char kScrambleLast = 0xFC;
int textscramble(char* text);
char* textunscramble(char* text);

}  // namespace wb
