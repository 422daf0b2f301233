// Display forms of English entry texts: sense and group numbering, removal
// of the provenance labels, and the substitute letters that the dictionary
// files store in place of IPA signs and stressed Bulgarian vowels.
//
// Every output is bounded: buffer forms take the buffer size (in bytes or
// UTF-16 units, terminator included) and never write past it; the string
// forms grow as needed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace wb {

// ------------------------------------------------------- sense numbering

// The definition with every "# " renumbered "%d. " from 1 (the count starts
// again after each '@'), then every "@ " turned into the next group numeral
// "I. " ... "IX. " ("X?. " from the tenth group on). Empty when the text has
// neither marker; callers then show the text itself.
std::string number_signs_to_numbers(std::string_view definition);
// The same into out (out_size bytes). 1 when out holds the numbered text,
// 0 when there was nothing to number (out empty), -1 when the text was cut
// to fit. A null definition counts as an empty one.
int number_signs_to_numbers(const char* definition, char* out, size_t out_size);
template <size_t N>
int number_signs_to_numbers(const char* definition, char (&out)[N]) {
  return number_signs_to_numbers(definition, out, N);
}

// ---------------------------------------------------- provenance labels

// The labels in the order they are removed.
inline constexpr std::array<std::u16string_view, 7> kProvenanceLabels{
    u" [BULK]", u" [AUTO]", u" [B]", u" (M)", u" (M2)", u" (M3)", u" (E)"};

// Removes the provenance labels from a UTF-16 entry text, working between
// two buffers of `size` units each: text (which holds the entry) and spare.
// After a removal the blanks of the result are collapsed (runs to one,
// none at the ends); a text without a label is left exactly as it is.
// Returns the buffer that holds the result; *other (when not null)
// receives the other one.
char16_t* remove_bulk_labelW(char16_t* text, char16_t* spare, size_t size, char16_t** other);
// The string form of the same rule.
std::u16string remove_bulk_labelW(std::u16string_view text);

// ------------------------------------------------------ substitute codes

// One stored letter of the dictionary files: the Windows-1251 byte, the
// UTF-16 character it converts to, and what it is shown as (one unit, or a
// vowel followed by the combining grave accent U+0300).
struct SubstituteCode {
  uint8_t stored;
  char16_t arrives;
  char16_t shown;
  char16_t combining;  // 0, or kCombiningGrave for the stressed vowels
};

inline constexpr char16_t kCombiningGrave = 0x0300;

// The eighteen substitutes: thirteen IPA signs and accented Latin vowels,
// then the five stressed Bulgarian vowels.
inline constexpr std::array<SubstituteCode, 18> kSubstituteCodes{{
    {0xFD, 0x044D, 0x04D9, 0},  // э -> ә schwa
    {0xA9, 0x00A9, 0x0254, 0},  // © -> ɔ open o
    {0xBA, 0x0454, 0x00E6, 0},  // є -> æ ash
    {0xA7, 0x00A7, 0x0283, 0},  // § -> ʃ esh
    {0x9D, 0x045C, 0x028C, 0},  // ќ -> ʌ turned v
    {0x90, 0x0452, 0x014B, 0},  // ђ -> ŋ eng
    {0xAA, 0x0404, 0x0292, 0},  // Є -> ʒ ezh
    {0x8E, 0x040B, 0x03B8, 0},  // Ћ -> θ theta
    {0xA8, 0x0401, 0x025B, 0},  // Ё -> ɛ open e
    {0xA3, 0x0408, 0x00F0, 0},  // Ј -> ð eth
    {0x9E, 0x045B, 0x00E0, 0},  // ћ -> à
    {0xB8, 0x0451, 0x00E8, 0},  // ё -> è
    {0xA4, 0x00A4, 0x00F2, 0},  // ¤ -> ò
    {0x9F, 0x045F, 0x0438, kCombiningGrave},  // џ -> stressed и
    {0xA2, 0x045E, 0x0443, kCombiningGrave},  // ў -> stressed у
    {0x9A, 0x0459, 0x044A, kCombiningGrave},  // љ -> stressed ъ
    {0x9C, 0x045A, 0x044E, kCombiningGrave},  // њ -> stressed ю
    {0xAE, 0x00AE, 0x044F, kCombiningGrave},  // ® -> stressed я
}};

// The plain vowel of a stored stressed vowel (љ -> ъ); any other byte as it
// is.
inline char plain_stressed_vowel(char c) {
  static constexpr std::array<char, 256> kPlain = [] {
    std::array<char, 256> t{};
    for (int i = 0; i < 256; ++i) t[size_t(i)] = char(i);
    for (const SubstituteCode& s : kSubstituteCodes)
      if (s.combining == kCombiningGrave) t[s.stored] = char(cp1251::byte_of(s.shown));
    return t;
  }();
  return kPlain[static_cast<unsigned char>(c)];
}

// Substitute letters (as converted from Windows-1251) to their shown forms;
// a stressed vowel grows the text by one unit.
int ReplaceAChars(std::u16string& text);
// In place in a buffer of `capacity` units. 0 when every substitute was
// mapped; -1 when the buffer had no room for every accent: the stressed
// vowels beyond the room are shown without their accent (nothing else is
// lost and nothing is written past the buffer).
int ReplaceAChars(char16_t* text, size_t capacity);
template <size_t N>
int ReplaceAChars(char16_t (&text)[N]) {
  return ReplaceAChars(text, N);
}

// Shown forms back to the substitute letters, in place (the text only
// shrinks). Returns 0.
int ReplaceWChars(char16_t* text);
int ReplaceWChars(std::u16string& text);

}  // namespace wb
