// English word sets: which English lists hold a word (as a label text) and
// whether it should have been capitalised; English apostrophe endings.
// Pure look-ups over m_glob and b_capit; no state.
#pragma once

#include <cstddef>

#include "foundation/word_pair.h"

namespace wb {

// Size of the label buffers of isinset / isinset_out.
inline constexpr size_t kEnglishLabelSize = 1024;

// The m_glob rows isinset walks, in walk order, and whether each is a
// proper-name list (a lower-case first letter then adds "!").
struct EnglishSetRow {
  int m_row;
  bool proper_name;
};
inline constexpr int kEnglishSetCount = 25;
extern const EnglishSetRow kEnglishSetRows[kEnglishSetCount];

// Writes into `labels` (kEnglishLabelSize bytes) the category words of every
// list that holds the word, joined by ", " (empty when none). Returns 1 when
// the word, typed with a lower-case first letter, should be capitalised: it
// is in b_capit, or in a proper-name list but not in wl_english.
int isinset(const char* word, char* labels);
// " (CAP <labels>)" when isinset gives 1, " (<labels>)" otherwise, the empty
// text when no list holds the word; `out` holds kEnglishLabelSize bytes.
// Returns the flag of isinset.
int isinset_out(const char* word, char* out);

// English apostrophe forms; `out` (at least as long as the word) receives a
// copy of the word, changed as follows:
//   0  a dropped g ("goin'") whose -ing form is in wl_english; out = "going"
//   1  an ending 's 'd s' 'll 've 're removed; out = the bare word
//   2  nothing recognised ("goin'" unknown: out = "going" all the same)
int isapostrophe(const char* word, char* out);

// A key text against the key of a pair, case ignored (cp1251::icmp).
int cmp_linked(const char* key, const WordPair& element);
int cmp_linked_void(const void* key, const void* element);

}  // namespace wb
