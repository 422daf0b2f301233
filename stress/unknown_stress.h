// Stress of words that no paradigm or curated list stresses: the guess of
// the stressed vowel of an unknown word, the correction off у and ъ in
// vowel clusters, names with foreign endings, compounds of two known words
// (or a learned prefix and a known word), and the listing of every
// admissible stress for the maintainer.
//
// Vowel numbers are 1-based (stress_marks.h); texts are Windows-1251;
// comparisons ignore case.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wb {

inline constexpr size_t kForeignEndingSize = 32;  // an ending of has_foreign_suffix

// The suggestion text the guess starts from: fills `text` with the word's
// suggestion list as the Bulgarian verdict writes it (mode 1, with
// ALLWAYS_SUGGEST on for the call). The spelling library installs it; while
// none is installed the guess goes straight to the ending rules.
using StressSuggestionSource = void (*)(const char* word, std::string& text);
void set_stress_suggestion_source(StressSuggestionSource source);
StressSuggestionSource stress_suggestion_source();

// The vowel number (1 or more) of the guessed stressed vowel of an unmarked
// word; never 0 (a word without vowels gives 1). In order: the first
// one-word suggestion that the paradigms or lists stress, the ending
// rules, then where the listed words sharing the word's ending put it
// (learned_endings.h), else a vowel near the middle.
int guess_stress_from_suggestion(const char* word);
// The same from a given suggestion text (null or "" = none).
int guess_stress_from_suggestion_text(const char* word, const char* suggestion_text);

// out (at most 127 bytes) = the word marked at the guessed vowel, tried on
// the word and then on each shorter tail of it; 1 when marked, else 0.
int guess_stress_from_suggestion_outer(const char* word, std::string& out);

// The vowel number n moved off у and ъ where the vowel cluster asks for it.
int fix_stress(const char* word, int n);

// 1 with *ending (may be null) = the shortest listed foreign name ending
// that leaves a stem of at least three letters; 0 otherwise.
int has_foreign_suffix(const char* word, std::string* ending);

// out = the stressed name built from its stem and foreign ending; empty
// when the word is longer than 64 bytes or its stem has no vowel.
void make_word_with_foreign_siffix_with_stress(const char* word, const char* ending,
                                               std::string& out);

// out = the stressed compound when exactly one split of the word into two
// stressable parts is accepted; empty otherwise.
void make_complex_word_with_stress(const char* word, std::string& out);

// out = every admissible stress of the word joined by " | " (for a
// hyphenated word, the parts stressed and joined by "-"). Result: for a
// word without hyphen the number of one-mark variants; for a hyphenated
// word 0 (every part sure), -1 (some part unsure) or the number of variants
// of the one unsure part of a two-part word; 0 with out empty for a word
// longer than 127 bytes. fold 1 folds Russian letters first.
int make_all_stress(const char* word, std::string& out, int fold);

// Ending classes of a word.
int is_ski(const char* word);    // 1 for -ски and its forms
int is_ov(const char* word);     // 2-5 by the length of the -ов ending, else 0
int is_ovets(const char* word);  // 1 for -ец, -ек and their forms
int is_an_en(const char* word);  // 2-5 by the length of the -ан / -ен ... ending, else 0

// The compiled-in foreign name endings (478) and those of them that take a
// half stress in every word, sorted with cmp_simple; filled on first use.
// The pieces never taken as a second part are in splitting_table.h.
extern std::vector<const char*> gl_fixed_foreign_suffix;
extern std::vector<const char*> gl_fixed_foreign_suffix_always;
// Fills and sorts both now (start-up does, before any look-up).
void init_foreign_suffix_tables();

}  // namespace wb
