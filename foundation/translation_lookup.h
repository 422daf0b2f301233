// Look-ups in the 635 translation sets of c_glob: membership tests, the
// first Bulgarian word of an English word, and translation lines that join
// every translation of a word with part-of-speech labels and ranks.
//
// All searches ignore case (cmp_g). Within one set, when a key occurs more
// than once, its first entry with a value is taken (else its first entry).
// The translation lines exist in two forms: into a std::string (no bound),
// and into a caller buffer of `out_size` bytes, where a longer line is cut
// at out_size - 1 bytes and always terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/word_pair.h"

namespace wb {

inline constexpr int kTranslationGroups = 69;  // groups 0 to 68

// Membership: 1 when a set holds the key, else 0.
// Every set except all_fem, all_neu, all_pl, hard, hard2, hard3 and the
// negative / error groups 60, 61, 63, 64, 65.
int is_in_c_set(const char* key);
// Every set.
int is_in_c_set_ALL(const char* key);
// Every set except z_candidate1 and z_candidate2.
int is_in_c_set_NO_CANDIDATE(const char* key);
// As is_in_c_set_NO_CANDIDATE, counting only an entry of the key whose value
// equals `text` without regard to case.
int is_in_c_COMMENT_NO_CANDIDATE(const char* key, const char* text);
// As is_in_c_set, and further without groups 17 and 43 to 59.
int is_in_c_set_no_rare(const char* key);

// The first pair of the key with a value over the sets of groups 29 to 38,
// 49 to 57, 60, 61, 63 and 65 in row order; null for an empty key or none.
const WordPair* first_bg_word_from_c(const char* key);

// The translation line: per group (in row order) its values, then its label
// and, after the first label, the English rank (GetRank). Groups 39-41, 63,
// 64, 66-68 never; 60 and 61 only with_negatives. A group counts only when
// its first set holds the key with a value.
void concatenate_c_words(const char* key, std::string& out, uint8_t no_labels,
                         uint8_t rank_at_end, uint8_t with_negatives);
void concatenate_c_words(const char* key, char* out, size_t out_size, uint8_t no_labels,
                         uint8_t rank_at_end, uint8_t with_negatives);

// The same with groups 60 and 61 always; each value replaced by
// stressed_form(value) when that is not empty (a null function keeps every
// value), and followed by its Bulgarian rank (rank5000). The stress library
// builds concatenate_c_words_stress on it.
using StressedFormFn = std::function<std::string(const char* word)>;
void concatenate_c_words_stressed_by(const char* key, std::string& out, uint8_t no_labels,
                                     uint8_t rank_at_end, const StressedFormFn& stressed_form);
void concatenate_c_words_stressed_by(const char* key, char* out, size_t out_size,
                                     uint8_t no_labels, uint8_t rank_at_end,
                                     const StressedFormFn& stressed_form);

// Short line: the hard-word mark "!" (key in `hard`), the rank in thousands
// (GetRankInt), no marks but "`" on the first value of group 62.
void concatenate_c_words_SHORT_RANK(const char* key, std::string& out, uint8_t no_labels,
                                    uint8_t rank_at_end);
void concatenate_c_words_SHORT_RANK(const char* key, char* out, size_t out_size,
                                    uint8_t no_labels, uint8_t rank_at_end);

// Everything joined by " | ", no marks and no rank; never ends with " | ".
void concatenate_c_words_vert(const char* key, std::string& out, uint8_t no_labels);
void concatenate_c_words_vert(const char* key, char* out, size_t out_size, uint8_t no_labels);

// Every group on request (with_other_groups: 39-41, 60, 61, 63, 64;
// with_hard: 66-68), first entries without a value shown, a label for
// every group, the short rank after the first label on request.
void concatenate_c_words_ALL_SETS(const char* key, std::string& out, uint8_t no_labels,
                                  uint8_t rank_after_first_label, uint8_t with_other_groups,
                                  uint8_t with_hard);
void concatenate_c_words_ALL_SETS(const char* key, char* out, size_t out_size, uint8_t no_labels,
                                  uint8_t rank_after_first_label, uint8_t with_other_groups,
                                  uint8_t with_hard);

}  // namespace wb
