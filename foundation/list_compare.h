// The other comparators of the list store and its readers (cmp_key and
// cmp_alpha2 are in comparators.h). Case-insensitive means cp1251::icmp.
// Every comparator used for sorting is a strict weak order.
//
// The `_void` forms follow the qsort/bsearch convention: a search key is
// passed as the text pointer itself, records as pointers to records whose
// first field is a text pointer.
#pragma once

#include "foundation/comparators.h"
#include "foundation/list_store_types.h"
#include "foundation/word_pair.h"

namespace wb {

// A key text against the key of a pair: the look-up in every list.
int cmp_g(const char* key, const WordPair& pair);
int cmp_g_void(const void* key, const void* record);
// The same rule for the word-form dictionary, the Bulgarian lists and the
// inflection-type code index (any record that begins with a text pointer).
int cmp_g_bg(const void* key, const void* record);
int cmp_nt(const void* key, const void* record);

// Two pointers to texts (compiled-in word tables).
int cmp_simple(const void* a, const void* b);
// The first text fields of two records; cmp_alpha and cmp_bsearch share it.
int cmp_alpha_tn(const void* a, const void* b);
int cmp_alpha(const void* a, const void* b);
int cmp_bsearch(const void* a, const void* b);

// Two pointers to UTF-16 texts, unit by unit (case-sensitive).
int cmp_alphaW(const void* a, const void* b);

// Two sentence pairs by English sentence.
int cmp_alpha3(const SentencePair& a, const SentencePair& b);
int cmp_alpha3_void(const void* a, const void* b);
// A key text against the English sentence of a pair.
int cmp_3(const char* key, const SentencePair& pair);
int cmp_3_void(const void* key, const void* record);

// Two pairs by the decimal number at the start of the value, larger first
// (a missing value counts 0); equal numbers by key.
int cmp_num_comment(const WordPair& a, const WordPair& b);
int cmp_num_comment_void(const void* a, const void* b);

}  // namespace wb
