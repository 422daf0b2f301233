// Stress sets and preferred stress.
//
// Besides the paradigms, the stress of a word comes from curated lists of
// the store: thirteen stress sets (key = the word, value = the word with its
// grave mark or marks), the preferred stresses of b_S3_prefer that override
// everything, and two compiled-in tables: words spoken without stress and
// half-stress spellings of short words accepted as "no stress".
//
// Texts are Windows-1251; look-ups ignore case. Inconsistent list data is
// reported in "Oops!" boxes (stress_sets_boxes.h) and the work goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/word_pair.h"
#include "platform/rich_pane.h"
#include "stress/stress_marks.h"

namespace wb {

inline constexpr size_t kPreferredStressSize = 64;   // out of get_preferred_stress
inline constexpr size_t kWordInfoLineSize = 1024;    // out of word_PLUS_rank_PLUS_type_string

// Default colour of a stressed vowel and of "no colour".
inline constexpr platform::COLORREF kStressColourNone = 0x020202;

// ------------------------------------------------ compiled-in tables

// Words spoken without stress (particles, conjunctions, prepositions,
// clitics, interjections and their stuttered spellings), and half-stress
// spellings of short words; text pointers sorted with cmp_simple.
extern std::vector<const char*> gl_fixed_without_stress;
extern long gl_fixed_without_stress_ct;
extern std::vector<const char*> gl_fixed_drop_stress;
extern long gl_fixed_drop_stress_ct;

// (Re)builds both tables from the compiled-in words and sorts them. The
// look-ups below build them on first use as well.
void init_fixed_stress_tables();
// Empties both tables (tests); the next look-up builds them again.
void reset_fixed_stress_tables();
// 1 when the word is in the table (whole word, without regard to case).
int is_in_fixed_without_stress(const char* word);
int is_in_fixed_drop_stress(const char* word);

// ------------------------------------------------ stress sets

// The entry of the first stress set holding the word (single, risk, sf,
// misspelling, miss_fast, unsorted, alt, broken, dial, log, log2, log3,
// not_found); null when none does.
const WordPair* is_in_stress_sets(const char* word);
// The same without the three log sets.
const WordPair* is_in_stress_sets_NO_LOG(const char* word);
// 1 when the stress of the word can be found: one vowel and no digit, or a
// word of b_bulgarian, a stress set, gl_fixed_without_stress,
// b_audio_replace, b_audio_reduction, b_S3_prefer or b_bulgarian_new.
int can_find_stress(const char* word);

// ------------------------------------------------ preferred stress

// out (64 bytes) = the preferred stressed spelling of the word, the word
// unmarked (no stress), or "" (not known).
void get_preferred_stress(const char* word, char* out);
// 1 when the preferred spelling of the marked word (its first 33 bytes,
// marks removed) is the marked word, ignoring case.
int is_preferred_stress(const char* marked_word);
// Letter offset of the preferred stressed vowel in the unmarked word, -1
// when none. *second (may be null) = the first stressed vowel's offset
// when the spelling has two or more marks, else -1.
int get_preferred_stress_offset(const char* word, int* second);
// 1 for the phase-verb forms (започна, почва, престане, продължава ...).
int is_zapochna(const char* word);

// Colour of the stressed vowel by the set that holds the word and the
// letter offsets of its first and last stressed vowels (-1: none). Only
// with the setting COLOR_STRESSED_VOWELS on; the colour otherwise stays
// kStressColourNone.
void get_char_color_and_offset(const char* word, platform::COLORREF* colour, int* first,
                               int* second);

// ------------------------------------------------ texts

// out (kStressWordSize bytes) = the stressed spelling and its source in parentheses,
// or "". Returns the length of the spelling shown (the word's length when
// nothing was found), 0 for an empty word.
int stress_plus_setname(const char* word, char* out);
// out (kStressWordSize bytes) = the source name and the stressed spelling (the text
// pipeline's report), or "". Same result as stress_plus_setname.
int stress_plus_setname2(const char* word, char* out);
// out (1,024 bytes) = the word-information line: shown form, b_bulgarian
// value, readings with stressed lemmas, " непроверено ударение" for an
// unverified lemma stress, "; " and the spoken spelling. 1, or 0 when out
// is null or the word empty.
int word_PLUS_rank_PLUS_type_string(const char* word, char* out);

}  // namespace wb
