// Stress notation and the small operations every stress routine shares.
//
// A stressed word is an ordinary Windows-1251 word with marks inside it: a
// grave accent (0x60) right before the stressed vowel, an apostrophe (0x27)
// there for a half stress. Marks are not letters: vowel numbers (1-based,
// 0 = none) and letter offsets (0-based) are counted over letters only.
//
// Every in-place operation is told its buffer size (array overloads deduce
// it) and never writes past it; an insertion that does not fit fails like
// one whose vowel does not exist (-1, word unchanged). A null text counts
// as an empty one. Results: 1 done, 0 nothing found, -1 failure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/list_tables.h"

namespace wb {

inline constexpr char kGrave = '`';
inline constexpr char kHalfMark = '\'';
inline constexpr char kApos92 = char(0x92);  // typographic apostrophe: not a mark

inline constexpr size_t kStressWordSize = 128;    // word buffers of the stress code
inline constexpr size_t kStressWideMax = 1024;    // UTF-16 words are converted up to this
inline constexpr size_t kSuggestionSize = 512;    // out of capitalize_suggestion
inline constexpr size_t kSoftSignTestMax = 39;    // bytes of the soft-sign test word

// Lists of the store that the stress operations read.
namespace stress_list {
inline constexpr int b_bulgarian = list_tables::b_list_row("b_bulgarian");
inline constexpr int b_stress_file3 = list_tables::b_list_row("b_stress_file3");
inline constexpr int b_stress_file32 = list_tables::b_list_row("b_stress_file32");
inline constexpr int b_S_log = list_tables::b_list_row("b_S_log");
inline constexpr int b_S_log2 = list_tables::b_list_row("b_S_log2");
inline constexpr int b_S_log3 = list_tables::b_list_row("b_S_log3");
inline constexpr int b_S3_bulk = list_tables::b_list_row("b_S3_bulk");
inline constexpr int b_S3_manual = list_tables::b_list_row("b_S3_manual");
inline constexpr int b_S3_skip = list_tables::b_list_row("b_S3_skip");
}  // namespace stress_list

// Variants of a variable-stress word are joined by this text.
inline constexpr std::string_view kVariantSeparator = " | ";

// ------------------------------------------------------------- counting

// Letters of ascii_cyrillic_vowel_stress (the syllable count).
int get_ct_stress(const char* word);
// The same on the 1251 conversion of the first 1,023 units.
int get_ct_stressW(const char16_t* word);
// Vowel number of the last vowel with a grave mark right before it; 0 when
// none (apostrophes do not count).
int get_last_stress(const char* word);
int get_last_stressW(const char16_t* word);
// Grave marks of the word.
int count_stress(const char* word);
// Letter offset (marks skipped) of the n-th vowel; -1 when there is none.
int get_stressed_char_from_syl(const char* word, int n);
// 1 when a mark is followed by something other than a vowel of
// ascii_cyrillic_vowel (a mark that ends the word is not reported).
int is_stress_wrong(const char* word);

// ------------------------------------------------------- placing marks

// Inserts "`" before the n-th vowel (ascii_cyrillic_vowel). 1, or -1 with
// the word unchanged when the vowel does not exist or the mark does not fit.
int add_stress(std::string& word, int n);
int add_stress(char* word, int n, size_t cap);
template <size_t N>
int add_stress(char (&word)[N], int n) {
  return add_stress(word, n, N);
}
// The same with the half-stress apostrophe.
int add_stress_half(std::string& word, int n);
int add_stress_half(char* word, int n, size_t cap);
template <size_t N>
int add_stress_half(char (&word)[N], int n) {
  return add_stress_half(word, n, N);
}
// As add_stress, but a vowel that already has a grave mark right before it
// is left as it is (result 1).
int add_stress2(std::string& word, int n);
int add_stress2(char* word, int n, size_t cap);
template <size_t N>
int add_stress2(char (&word)[N], int n) {
  return add_stress2(word, n, N);
}
// add_stress on the 1251 conversion (1,024 bytes), written back into the
// caller's UTF-16 buffer of `cap` units (at most 1,024).
int add_stressW(char16_t* word, int n, size_t cap);
template <size_t N>
int add_stressW(char16_t (&word)[N], int n) {
  return add_stressW(word, n, N);
}

// Copies the marks of the model onto the target by vowel number (grave
// marks with add_stress2, apostrophes with add_stress_half); stops at the
// first mark the target cannot take. Returns the number of marks copied.
int copy_stress(const char* model, std::string& target);
int copy_stress(const char* model, char* target, size_t cap);
template <size_t N>
int copy_stress(const char* model, char (&target)[N]) {
  return copy_stress(model, target, N);
}

// Puts grave marks written after their vowel back before it (во`да ->
// в`ода, герой` -> гер`ой). In place, the length does not change. Always -1.
int move_stress_before_the_vowel(char* word);

// Letter offset of the stressed vowel by the learned stress lists b_S_log,
// b_S_log2, b_S_log3 (the first entry found decides); -1 when unknown.
int get_stressed_LOG_char(const char* word);

// ---------------------------------------------- variable stress

// The admissible variants of a word of b_S3_bulk / b_S3_manual as a
// variant list in the word's capitalisation; "" when the word is not such
// a word. Returns the length written (cut to fit the buffer).
std::string expand_stress(const char* word);
int expand_stress(const char* word, char* out, size_t cap);
template <size_t N>
int expand_stress(const char* word, char (&out)[N]) {
  return expand_stress(word, out, N);
}
// 1 when the marked word is one of the one-mark variants of its entry in
// b_S3_bulk / b_S3_manual (looked up without its grave marks).
int is_stress_valid_neopredelen(const char* word);

// ---------------------------------------------- candidate placements

// Every placement of one grave mark on a vowel of ascii_cyrillic_vowel_stress,
// joined by " | ". Returns their number; 0 and "" for a word of 128 bytes or
// more. Stops before a variant that would not fit the buffer.
int make_all_stress_NO_FIX(const char* word, char* out, size_t cap);
template <size_t N>
int make_all_stress_NO_FIX(const char* word, char (&out)[N]) {
  return make_all_stress_NO_FIX(word, out, N);
}
// Every placement on a vowel of ascii_cyrillic_vowel; each followed by "^"
// and the type text when the word is the citation form of two or more
// inflection types. Returns the number of variants written (the number of
// vowels whenever the buffer holds them all).
int make_all_stress_with_slab(const char* word, const char* type_text, char* out, size_t cap);
template <size_t N>
int make_all_stress_with_slab(const char* word, const char* type_text, char (&out)[N]) {
  return make_all_stress_with_slab(word, type_text, out, N);
}

// ---------------------------------------------- spelling and case

// The word in Bulgarian spelling (Russian, Serbian, Macedonian, Ukrainian
// and Belarusian letters folded) into out of cap bytes; at most 127 bytes
// are written.
void fix_russian_charecters(const char* word, char* out, size_t cap);
template <size_t N>
void fix_russian_charecters(const char* word, char (&out)[N]) {
  fix_russian_charecters(word, out, N);
}
// out = text with every 0x92 made "'" (1) when the text is non-empty, holds
// 0x92 and fits out; else out = "" (0).
int replace_apos92(const char* text, char* out, size_t cap);
template <size_t N>
int replace_apos92(const char* text, char (&out)[N]) {
  return replace_apos92(text, out, N);
}

// out = source (at most 511 bytes, cut to the buffer) in the model's
// capitalisation.
void capitalize_suggestion(const char* model, const char* source, char* out, size_t cap);
template <size_t N>
void capitalize_suggestion(const char* model, const char* source, char (&out)[N]) {
  capitalize_suggestion(model, source, out, N);
}
// In place: all capitals for an all-capital model; first letter of every
// variant capital (a mark before it skipped) for a model that begins with
// a Cyrillic capital; else unchanged.
void capitalize_suggestion2(const char* model, char* text);
// As capitalize_suggestion2 with any capital as the test, and the whole
// text lower-cased otherwise.
void capitalize_suggestion3(const char* model, char* text);

// ---------------------------------------------- helpers for stress code

// Bounded copy: at most cap - 1 bytes, always terminated (cap > 0).
void copy_text(std::string_view text, char* out, size_t cap);
// The text without its grave marks.
std::string without_grave(std::string_view text);

}  // namespace wb
