// Form generation into counting sets: every form a word's guessed
// paradigms would have goes into a G4 counting slot, where the caller
// looks each candidate up.
//
//   get_all_possible_forms_SAMETYPE    slot 90: the forms of every productive
//                                      type the word can belong to
//   get_all_possible_forms_MULTITYPES  slot 91: ending swaps over gl_suf_all
//   get_noun_alternatives              slot 90: derivational noun suffix swaps
//   get_adj_alternatives               slot 90: adjective suffix swaps
//   is_wordform_of_type                which form of a type a word can be
//
// The ending lists gl_suf_* are compiled in; init_gl_suf_tables (start-up)
// sets their lengths and end pointers and makes the capacity check.
#pragma once

#include <cstdint>

namespace wb {

inline constexpr int kSlotSameType = 90;
inline constexpr int kSlotMultiTypes = 91;

struct SuffixRow {
  const char* text;  // 1251
  int32_t len;       // bytes; set at start-up
};

extern SuffixRow gl_suf_noun1[], gl_suf_noun2[], gl_suf_noun3[], gl_suf_noun4[], gl_suf_noun5[];
extern SuffixRow gl_suf_adj1[], gl_suf_adj2[], gl_suf_adj3[], gl_suf_adj4[], gl_suf_adj5[],
    gl_suf_adj6[], gl_suf_adj7[], gl_suf_adj8[], gl_suf_adj9[];
extern SuffixRow gl_suf_all[];

extern const int gl_suf_noun1_ct, gl_suf_noun2_ct, gl_suf_noun3_ct, gl_suf_noun4_ct,
    gl_suf_noun5_ct;
extern const int gl_suf_adj1_ct, gl_suf_adj2_ct, gl_suf_adj3_ct, gl_suf_adj4_ct, gl_suf_adj5_ct,
    gl_suf_adj6_ct, gl_suf_adj7_ct, gl_suf_adj8_ct, gl_suf_adj9_ct;
extern const int gl_suf_all_ct;

// One past the last row of each list (null before init_gl_suf_tables).
extern SuffixRow* gl_suf_top_noun1;
extern SuffixRow* gl_suf_top_noun2;
extern SuffixRow* gl_suf_top_noun3;
extern SuffixRow* gl_suf_top_noun4;
extern SuffixRow* gl_suf_top_noun5;
extern SuffixRow* gl_suf_top1;
extern SuffixRow* gl_suf_top2;
extern SuffixRow* gl_suf_top3;
extern SuffixRow* gl_suf_top4;
extern SuffixRow* gl_suf_top5;
extern SuffixRow* gl_suf_top6;
extern SuffixRow* gl_suf_top7;
extern SuffixRow* gl_suf_top8;
extern SuffixRow* gl_suf_top9;
extern SuffixRow* gl_suf_all_top;

// 1 when a G4 slot of max_unique_tokens4 entries holds every ending swap
// of gl_suf_all (the whole part of its square root is at least
// gl_suf_all_ct); else 0.
int gl_suf_capacity_ok(int32_t max_unique_tokens4);
// Start-up: end pointers, the capacity check against MAX_UNIQUE_TOKENS4
// (a failure shows "gl_suf_all_ct ^ 2 is bigger than ..." and ends the
// process with exit code 1), then the row lengths.
void init_gl_suf_tables();

int get_all_possible_forms_SAMETYPE(const char* word, uint8_t skip_verbs);
int get_all_possible_forms_MULTITYPES(const char* word);
int get_noun_alternatives(const char* word);
int get_adj_alternatives(const char* word);
// Form index of the longest ending of the type that the word ends in
// (case-sensitive; ties keep the lower index), or -1.
int is_wordform_of_type(const char* word, int type_id);

}  // namespace wb
