// Character classes of Windows-1251 bytes and the whole-text predicates
// built on them.
//
// Every table is a 256-entry membership map indexed by the byte taken as
// unsigned (a signed char indexes correctly through operator[]). The fixed
// tables hold their members from program start; init_ascii_LETTERS_arrays
// rebuilds all of them, ascii_valid from the CHARSET_ settings rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace wb {

struct CharClassTable {
  uint8_t flags[256]{};

  constexpr uint8_t operator[](unsigned char b) const { return flags[b]; }
  constexpr uint8_t& operator[](unsigned char b) { return flags[b]; }
  constexpr bool has(char c) const { return flags[static_cast<unsigned char>(c)] != 0; }
  constexpr int count() const {
    int n = 0;
    for (uint8_t f : flags) n += f != 0;
    return n;
  }
  constexpr void clear() {
    for (uint8_t& f : flags) f = 0;
  }
  constexpr void add_range(int lo, int hi) {
    for (int i = lo; i <= hi; ++i) flags[i] = 1;
  }
  constexpr void add_bytes(std::string_view bytes) {
    for (char c : bytes) flags[static_cast<unsigned char>(c)] = 1;
  }
  constexpr void add(const CharClassTable& other) {
    for (int i = 0; i < 256; ++i)
      if (other.flags[i]) flags[i] = 1;
  }
  constexpr void remove_bytes(std::string_view bytes) {
    for (char c : bytes) flags[static_cast<unsigned char>(c)] = 0;
  }
  friend constexpr bool operator==(const CharClassTable& a, const CharClassTable& b) {
    for (int i = 0; i < 256; ++i)
      if (a.flags[i] != b.flags[i]) return false;
    return true;
  }
};

// The process-wide tables (members listed in char_classes.cpp).
extern CharClassTable ascii_latin;
extern CharClassTable ascii_latin_upper;
extern CharClassTable ascii_latin_lower;
extern CharClassTable ascii_latin_vowel;
extern CharClassTable ascii_sxz;
extern CharClassTable ascii_digit;
extern CharClassTable ascii_cyrillic;  // Bulgarian letters: no Ы Э ы э
extern CharClassTable ascii_cyrillic_upper;
extern CharClassTable ascii_cyrillic_lower;
extern CharClassTable ascii_cyrillic_vowel;
extern CharClassTable ascii_cyrillic_vowel_stress;
extern CharClassTable ascii_cyrillic_vowel10;
extern CharClassTable ascii_cyrillic_conson;
extern CharClassTable ascii_cyrillic_rus;
extern CharClassTable ascii_cyrillic_slav;
extern CharClassTable ascii_upper;
extern CharClassTable ascii_lower;
extern CharClassTable ascii_latin_cyrillic;
extern CharClassTable ascii_latin_cyrillic_rus_digit;
extern CharClassTable ascii_word;
extern CharClassTable ascii_valid;  // token characters, from the settings
extern CharClassTable ascii_apos;
extern CharClassTable ascii_aposhyp;
extern CharClassTable ascii_hyp;
extern CharClassTable ascii_punct;
extern CharClassTable ascii_punctmain;
extern CharClassTable ascii_punctnocomma;
extern CharClassTable ascii_left_quote;
extern CharClassTable ascii_right_quote;
extern CharClassTable ascii_space;
extern CharClassTable ascii_nl;
extern CharClassTable ascii_grave;
extern CharClassTable ascii_sfb;
extern CharClassTable ascii_list_t;
extern CharClassTable ascii_filename;

// Every table by name, in filling order (for tests and diagnostics).
struct CharClassEntry {
  const char* name;
  CharClassTable* table;
};
extern const CharClassEntry kCharClassTables[];
extern const size_t kCharClassTableCount;

// The token character class from the five CHARSET_ settings values.
struct CharsetSettings {
  int32_t eng = 1;
  int32_t utf8 = 0;
  int32_t extra = 1;
  int32_t number = 1;
  const char* ascii = "39 45 96 145 146";
};
// The values of OP, or their defaults while OP is not loaded.
CharsetSettings charset_settings_from_options();
void build_ascii_valid(CharClassTable& out, const CharsetSettings& s);

// Fills every table (ascii_valid from OP); the packed-file codec tables are
// built at their first use (foundation/packed.h).
void init_ascii_LETTERS_arrays();
// The fixed tables and ascii_valid back to their start contents.
void reset_char_classes();

// Whole-text predicates over NUL-terminated 1251 text; null counts as empty.
int IsDigitsOnly(const char* s);
// IsDigitsOnly over a text given by its length: non-empty, digits and '-'.
inline bool is_digits_only(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char b : s)
    if ((b < '0' || b > '9') && b != '-') return false;
  return true;
}
int IsDigitsOnlyStrict(const char* s);
int IsNumber(const char* s);
int HasDigit(const char* s);
const char* FirstNonDigit(const char* s);  // the terminator when all digits
char* FirstNonDigit(char* s);
int IsCyrrilicOnlyStrict(const char* s);
int IsCyrrilicOnlyHyp(const char* s);
int HasCyrrilic(const char* s);
int HasCyrrilicNoRus(const char* s);
int HasCyrrilicVowel(const char* s);
int HasCyrrilicVowelStress(const char* s);
int HasCyrrilicConsonant(const char* s);
int HasSlav(const char* s);
int HasLatin(const char* s);
int HasLatinVowel(const char* s);
int HasLatinCyrillicRusDigit(const char* s);
int HasMidexcCyrrilicLatin(const char* s);
int HasEnglishCharsOnly(const char* s);
int HasEnglishCharsOnlyFullstop(const char* s);
int HasEnglishCharsOnlyFullstopUnicode(const char* s);
int HasNL(const char* s);

}  // namespace wb
